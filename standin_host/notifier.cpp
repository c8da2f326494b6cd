/*
 * Hands each host notice to every attached component. A delivery first journals the notice, and
 * for the shape notices it builds the array of host objects and shows it on the scene for the
 * length of the delivery. It then walks a copy of the component list through toEachComponent,
 * which counts any failure and rethrows it. Each component overwrites lastFlag_, so only the last
 * one's answer survives. The echo hooks that the scene calls re-enter the same deliver functions,
 * and the shared echoing_ guard stops a change made during an echo from raising another.
 */
#include "standin_host/notifier.h"

#include <algorithm>
#include <string>

#include "platform/scope_exit.h"
#include "standin_host/app.h"
#include "standin_host/standin_scene.h"
#include "standin_host/standin_shape.h"
#include "standin_host/text.h"

namespace jolvent::standin {

namespace {
// Shows the scene the array of the notice being delivered, for the life of a
// scope; nested notices restore the outer one's.
auto showNoticeArray(StandInScene& scene, const std::vector<shape_class*>& objects) {
  // The outer notice's array is saved by value, so a nested delivery's guard restores it rather
  // than clearing it.
  StandInScene::ShapeArray outer = scene.noticeArray();
  scene.setNoticeArray({objects.data(), objects.size()});
  // The array points into objects, so objects must outlive the returned guard; in the deliver
  // functions both are locals, and objects is declared first.
  return ScopeExit([&scene, outer] { scene.setNoticeArray(outer); });
}
}  // namespace

Notifier::Notifier(HostContext& context, StandInApp& app, StandInScene& scene)
    : context_(context), app_(app), scene_(scene) {}

void Notifier::attach(plugin_interface* component) {
  components_.push_back(component);
}

void Notifier::detach(plugin_interface* component) {
  std::erase(components_, component);
}

template <class Deliver>
void Notifier::toEachComponent(const Deliver& deliver) {
  // Loops over a copy, so a component that attaches or detaches during its notice cannot
  // invalidate the iteration; one detached partway through still gets this notice if it comes
  // later in the copy.
  for (plugin_interface* component : std::vector(components_)) {
    try {
      deliver(*component);
    } catch (const char* text) {
      ++failuresPassedOn_;
      lastFailurePassedOn_ = text != nullptr ? text : "";
      throw;
    } catch (...) {
      ++failuresPassedOn_;
      lastFailurePassedOn_.clear();
      throw;
    }
  }
}

Scene* Notifier::currentScene() const {
  return app_.sceneOpen() ? &scene_ : nullptr;
}

std::vector<shape_class*> Notifier::objectsOf(const std::vector<Shape*>& shapes) {
  std::vector<shape_class*> objects;
  for (const Shape* shape : shapes) objects.push_back(shape->asShapeClass());
  return objects;
}

// Two shapes named G_Yaw and joint1 give "Notice::shapesChanged 2 G_Yaw joint1"; when recording is
// off, no text is built at all.
void Notifier::journal(const char* notice, const std::vector<Shape*>& shapes) {
  if (!context_.journal.recording()) return;
  std::string entry = concat({"Notice::", notice, " ", std::to_string(shapes.size())});
  for (const Shape* shape : shapes) {
    entry += ' ';
    entry += shape->name();
  }
  context_.journal.record(std::move(entry));
}

void Notifier::activeShapes() {
  activeShapes(scene_.selection());
}

void Notifier::activeShapes(const std::vector<Shape*>& shapes) {
  deliverActiveShapes(shapes);
}

void Notifier::deliverActiveShapes(const std::vector<Shape*>& shapes) {
  journal("activeShapes", shapes);
  const std::vector<shape_class*> objects = objectsOf(shapes);
  const auto showing = showNoticeArray(scene_, objects);
  toEachComponent([&](plugin_interface& component) {
    bool flag = true;
    component.activeShapesNotice(&flag, currentScene(), static_cast<int>(objects.size()),
                                 objects.data());
    // Each component overwrites the flag, so lastFlag() reports only the last component's answer.
    lastFlag_ = flag;
  });
}

void Notifier::shapesChanged(const std::vector<Shape*>& shapes) {
  deliverShapesChanged(shapes);
}

void Notifier::deliverShapesChanged(const std::vector<Shape*>& shapes) {
  journal("shapesChanged", shapes);
  const std::vector<shape_class*> objects = objectsOf(shapes);
  const auto showing = showNoticeArray(scene_, objects);
  toEachComponent([&](plugin_interface& component) {
    bool flag = true;
    component.shapesChangedNotice(&flag, currentScene(), static_cast<int>(objects.size()),
                                  objects.data());
    lastFlag_ = flag;
  });
}

void Notifier::jointDropped() {
  context_.journal.record("Notice::jointDrop");
  toEachComponent([&](plugin_interface& component) {
    bool flag = true;
    component.jointDropNotice(&flag, currentScene());
    lastFlag_ = flag;
  });
}

void Notifier::command() {
  context_.journal.record("Notice::command");
  toEachComponent(
      [&](plugin_interface& component) { component.command(&app_, currentScene()); });
}

void Notifier::refresh() {
  context_.journal.record("Notice::refresh");
  toEachComponent([&](plugin_interface& component) {
    bool flag = true;
    component.refreshNotice(&flag, currentScene());
    lastFlag_ = flag;
  });
}

void Notifier::sceneOpened() {
  context_.journal.record("Notice::sceneOpened");
  toEachComponent([&](plugin_interface& component) {
    bool flag = true;
    component.sceneNotice(&flag, &scene_);
    lastFlag_ = flag;
  });
}

void Notifier::sceneClosed() {
  context_.journal.record("Notice::sceneClosed");
  toEachComponent([&](plugin_interface& component) {
    bool flag = true;
    component.sceneNotice(&flag, nullptr);
    lastFlag_ = flag;
  });
}

void Notifier::setEchoActiveShapes(bool on) {
  if (!on) {
    scene_.setActiveShapesHook(nullptr);
    return;
  }
  scene_.setActiveShapesHook([this] {
    // echoing_ is shared with the joint hook, so neither a selection change nor a joint change
    // made while an echo is being delivered raises another notice.
    if (echoing_) return;
    const auto echoing = raiseForScope(echoing_);
    deliverActiveShapes(scene_.selection());
  });
}

void Notifier::setEchoJointChanges(bool on) {
  if (!on) {
    scene_.setJointChangedHook(nullptr);
    return;
  }
  scene_.setJointChangedHook([this](Shape& shape) {
    if (echoing_) return;
    // The guard keeps echoing_ raised until this delivery returns, even if a component throws.
    const auto echoing = raiseForScope(echoing_);
    deliverShapesChanged({&shape});
  });
}

}  // namespace jolvent::standin
