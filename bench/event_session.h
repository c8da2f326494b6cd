// The plug-in as the benchmark runs it natively, the way the scenarios do:
// its module's code linked in with its windows in the headless model, named
// to the stand-in host, its components made through create_interface and the
// main one attached to the host's notices; then a scene with two keyed ball
// joints, the host recording motion, and the panel open on the first joint.
//
// Each event is what a user or the host does once, through the window system
// or the notifier; each changes something, so that the plug-in never finds
// its work already done. The stand-in host keeps no journal meanwhile.
#pragma once

#include <string>

#include "host/host_ref.h"
#include "host/plugin_interface.h"
#include "plugin/linked_module.h"
#include "standin_host/standin_host.h"

namespace jolvent::bench {

class EventSession {
public:
  EventSession();
  ~EventSession();
  EventSession(const EventSession&) = delete;
  EventSession& operator=(const EventSession&) = delete;

  // The Yaw slider's thumb dragged one step: TBM_SETPOS on the trackbar, then
  // WM_HSCROLL TB_THUMBTRACK to the panel.
  void thumbTrack();
  // A number typed into the focused Pitch box: WM_SETTEXT on the box, whose
  // EN_CHANGE commits it.
  void typedCommit();
  // The host's refresh notice, the panel on a ball joint.
  void refresh();
  // The other ball joint selected and the host's active-shape notice: the
  // axis guide is removed and built again at it.
  void activeShapes();
  // The end of a drag, WM_HSCROLL TB_ENDTRACK, at the other of two keyed
  // frames: the key there takes the joint's rotation.
  void endTracking();

  // Lets the plug-in go as a host does (the components released, the module
  // unloaded) and answers what the host and the window system found wrong,
  // "" when nothing. The destructor closes a session left open.
  std::string close();

private:
  HWND item(int id);
  void scroll(int code, int position);

  standin::StandInHost host_;
  LinkedModule module_;
  HostRef<plugin_interface> main_;
  HostRef<attribute_interface> attribute_;
  standin::Shape* joints_[2] = {};
  HWND panel_ = nullptr;
  HWND slider_ = nullptr;
  HWND box_ = nullptr;
  unsigned events_ = 0;  // alternates what each event changes
  bool open_ = true;
};

}  // namespace jolvent::bench
