// The workbench's host side, free of any window: the plug-in loaded and its
// components attached to a stand-in host holding the sample figure, and the
// notices a host sends as the user works.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/host_ref.h"
#include "host/plugin_interface.h"
#include "standin_host/plugin_module.h"
#include "standin_host/standin_host.h"
#include "workbench/gltf/gltf_document.h"
#include "workbench/view/posed_scene.h"

namespace jolvent::workbench {

// What the host found in the module, for the Plug-ins window (UTF-8).
struct PluginComponent {
  std::string interfaceName;  // "Plug-in interface", "Attribute interface"
  int index = 0;
  std::string englishName;  // quoted, as get_name answers each language
  std::string japaneseName;
  std::string uuid;  // the record's words
  bool resident = false;
};

struct PluginDescription {
  std::string module;  // name, version, author and company
  std::string description;
  int number = 0;
  int textEncoding = 0;
  std::vector<PluginComponent> components;
};

// What opening or saving the document came to.
struct DocumentResult {
  std::string error;  // empty when it worked
  // What the person is told though it worked: what an opened file held that
  // the scene cannot, and the plug-in's failures as the scenes changed.
  std::vector<std::string> warnings;
  bool ok() const { return error.empty(); }
};

// The plug-in's failure caught in a handler, for the person: "The plug-in
// failed as <when>: <what it threw>". Call it only inside a catch block.
std::string describePluginFailure(const std::string& when);

// What is wrong when the module cannot be loaded, for the user.
std::string explainLoadFailure(const std::string& path, bool fileExists,
                               const std::string& error);

class Session {
public:
  // Loads the module (PluginLoadError, explained, when it cannot), builds
  // the figure and creates and attaches the components. get_name is given
  // the application before anything else is asked of the module.
  Session(const std::string& pluginPath, bool japaneseUi);
  // Detaches and releases the components, then unloads the module.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  standin::StandInHost& host() { return host_; }
  standin::StandInScene& scene() { return host_.scene(); }
  const standin::StandInScene& scene() const { return host_.scene(); }

  // Names of the menu items, in code page 932 as the module gives them.
  const std::string& commandName() const { return commandName_; }
  const std::string& attributeName() const { return attributeName_; }
  // The module's record and components, for the Plug-ins window.
  const PluginDescription& description() const { return description_; }

  // The document is open: the scene notice with the scene. The scene is
  // open also when the plug-in fails in the notice, as a host goes on after
  // a plug-in's failure; the answer tells the person what failed ("" when
  // nothing did).
  std::string start();
  // The document goes: the scene notice with no scene. The scene is closed
  // also when the plug-in fails in the notice; the answer is as start's.
  std::string close();
  // Closes the document, releases the components and unloads the module, as
  // the destructor does, and answers what the host was left with ("" when
  // every reference came back and nothing was left open). Nothing else may
  // be asked of the session afterwards.
  std::string shutDown();

  // Selecting shapes sends the active-shape notice, only when it changes.
  void select(const std::vector<standin::Shape*>& shapes);
  void command();
  // The attribute component's action on each selected shape.
  void attributeAction();
  void jointDrop();
  void refresh();
  void setRecording(bool on);
  bool recording() const { return recording_; }

  // Moves the sequence to position and shows every motion's pose there; the
  // shapes whose pose changed are named in one shape-change notice.
  void setPosition(float position);
  // The last key position over every shape's motion (0 without keys).
  float lastKeyPosition();

  // Replaces the document and its scene with the file's (.gltf or .glb). The
  // whole file is read aside first, so a file that cannot be read leaves
  // both as they were; a good one comes in as a host brings it: the plug-in
  // is told the scene went, then that the new one is there. A plug-in
  // failing in either notice does not stop the open: the failure is a
  // warning. Every joint of the new scene can be keyed, and the host's guide
  // is scaled to the figure.
  DocumentResult open(const std::string& path);
  // Writes the document with the scene as it is now to path (.gltf or .glb);
  // a failed save leaves what was there.
  DocumentResult save(const std::string& path);

  // The document the scene was made of: the sample figure until a file is
  // opened. Only open replaces it, together with the scene.
  const GltfDocument& document() const { return document_; }
  // The scene as posed now: the node matrices, the skeleton, the meshes and
  // their bounds, worked out anew on every call and so never stale. Make it
  // once after each change and hand it to all that shows the scene; make it
  // again after an open, as its meshes point into the document.
  PosedScene posed() const { return poseScene(host_.scene(), document_); }
  // Counts the documents opened: a pose kept from before an open points
  // into a document that is gone.
  unsigned documentsOpened() const { return documentsOpened_; }

private:
  // The scene's shapes go and the read document's come in, the document
  // with them.
  void replaceDocument(ReadDocument read);

  standin::StandInHost host_;
  std::unique_ptr<standin::PluginModule> module_;
  // Declared after the module, so that they go before it on every path.
  HostRef<plugin_interface> main_;
  HostRef<attribute_interface> attribute_;
  std::string commandName_;
  std::string attributeName_;
  PluginDescription description_;
  bool open_ = false;
  bool recording_ = false;
  unsigned documentsOpened_ = 0;
  GltfDocument document_;
};

}  // namespace jolvent::workbench
