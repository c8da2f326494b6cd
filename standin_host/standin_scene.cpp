#include "standin_host/standin_scene.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "standin_host/shape_objects.h"
#include "standin_host/standin_motion.h"
#include "standin_host/text.h"

namespace jolvent::standin {

namespace {

// Creation targets differ from handles, so one cannot pass for the other.
constexpr ShapeHandle kTargetTag = 0x0000A5A500000000ULL;
// The XOR round trip between handle and target only works if the two types have the same width, so
// no bits are lost in the casts.
static_assert(sizeof(CreationTarget) == sizeof(ShapeHandle));

// std::less gives a total order even for pointers into unrelated arrays, where the built-in < is
// unspecified. The result is true only for pointers in the half-open range [shapes, shapes +
// count).
bool pointsInto(const StandInScene::ShapeArray& array, shape_class* const* pointer) {
  if (pointer == nullptr || array.shapes == nullptr) return false;
  const std::less<shape_class* const*> before;
  return !before(pointer, array.shapes) && before(pointer, array.shapes + array.count);
}

}  // namespace

StandInScene::StandInScene(HostContext& context)
    : Counted(context, "Scene", "", Lifetime::host),
      motionContainer_(std::make_unique<MotionContainerObject>(context, *this)),
      tree_(*this) {
  // Set once tree_ exists, so placeForNewShape and removeShape never meet a null creation parent.
  creationParent_ = &tree_.root();
}

StandInScene::~StandInScene() = default;

// Scene operations

HWND StandInScene::mainWindow(Reserved reserved) {
  enter("Scene::mainWindow", "", reserved);
  return mainWindowHandle();
}

HWND StandInScene::mainWindowHandle() {
  // A window chosen with setMainWindowHandle always wins over the scene's own MainWindow.
  return chosenMainWindow_ ? *chosenMainWindow_ : ownMainWindow_.handle();
}

void StandInScene::updateViews(Reserved reserved) {
  enter("Scene::updateViews", "", reserved);
  ++updateViewsCount_;
}

// If a line is already open, a violation is recorded, but a new line is still created and replaces
// openLine_. The earlier line just stops receiving points. A null name becomes an empty name.
LineBuilder* StandInScene::beginLine(const char* name, int zero, Reserved reserved) {
  enter("Scene::beginLine", name != nullptr ? name : "(null)", reserved);
  context_.protocol.expectZero("Scene::beginLine", "second argument", zero);
  if (name == nullptr) context_.protocol.violation("Scene::beginLine: null name");
  if (openLine_ != nullptr) {
    context_.protocol.violation(
        concat({"Scene::beginLine: line ", openLine_->name(), " is still open"}));
  }
  Shape& line =
      tree_.add(ShapeKind::line, name != nullptr ? name : "", placeForNewShape());
  openLine_ = &line;
  return line.lineBuilder();
}

void StandInScene::appendPoint(const Vec3* position, const Vec3* a, const Vec3* b,
                               const Vec3* c, const Vec3* d, Reserved reserved) {
  enter(
      "Scene::appendPoint",
      [&] { return position != nullptr ? formatVec3(*position) : "(null)"; }, reserved);
  if (position == nullptr) {
    context_.protocol.violation("Scene::appendPoint: null position");
    return;
  }
  // The rule is one Vec3 given five times, not five equal ones.
  for (const Vec3* copy : {a, b, c, d}) {
    // Pointers are compared, not values. The break keeps one violation per call however many
    // pointers differ, and the point is still appended.
    if (copy != position) {
      context_.protocol.violation(
          "Scene::appendPoint: the five pointers are not all to the same Vec3");
      break;
    }
  }
  // With no open line, the point is dropped after the violation.
  if (openLine_ == nullptr) {
    context_.protocol.violation("Scene::appendPoint: no line is open");
    return;
  }
  openLine_->appendPoint(*position);
}

void StandInScene::endLine(Reserved reserved) {
  enter("Scene::endLine", "", reserved);
  if (openLine_ == nullptr) {
    context_.protocol.violation("Scene::endLine: no line is open");
    return;
  }
  openLine_ = nullptr;
}

// A part begun while a line is open is still created. Pushing it onto openParts_ makes it the
// innermost place for the shapes that follow.
PartBuilder* StandInScene::beginPart(const char* name, Reserved reserved) {
  enter("Scene::beginPart", name != nullptr ? name : "(null)", reserved);
  if (name == nullptr) context_.protocol.violation("Scene::beginPart: null name");
  if (openLine_ != nullptr) {
    context_.protocol.violation(
        concat({"Scene::beginPart: line ", openLine_->name(), " is still open"}));
  }
  Shape& part =
      tree_.add(ShapeKind::part, name != nullptr ? name : "", placeForNewShape());
  openParts_.push_back(&part);
  return part.partBuilder();
}

// An open line is only reported here, not closed. The innermost open part is the one ended.
void StandInScene::endPart(Reserved reserved) {
  enter("Scene::endPart", "", reserved);
  if (openLine_ != nullptr) {
    context_.protocol.violation(
        concat({"Scene::endPart: line ", openLine_->name(), " is still open"}));
  }
  if (openParts_.empty()) {
    context_.protocol.violation("Scene::endPart: no part is open");
    return;
  }
  openParts_.pop_back();
}

int StandInScene::activeShapeCount(Reserved reserved) {
  enter("Scene::activeShapeCount", "", reserved);
  // Counts only the explicit selection, so an empty selection answers 0 even though activeShape
  // may answer the root.
  return static_cast<int>(selection_.size());
}

MotionContainer* StandInScene::motionContainer(int zero, Reserved reserved) {
  enter("Scene::motionContainer", "", reserved);
  context_.protocol.expectZero("Scene::motionContainer", "first argument", zero);
  return motionContainer_->handOut();
}

float StandInScene::guideScale(Reserved reserved) {
  enter("Scene::guideScale", "", reserved);
  return guideScale_;
}

shape_class* StandInScene::shapeByHandle(ShapeHandle handle, Reserved reserved) {
  enter(
      "Scene::shapeByHandle", [&] { return describeHandle(handle); }, reserved);
  Shape* shape = shapeWithHandle(handle);
  // A removed shape is still found by its handle, but the plug-in is answered null for it.
  return isLive(shape) ? shape->asShapeClass() : nullptr;
}

shape_class* StandInScene::activeShape(int zero, Reserved reserved) {
  enter("Scene::activeShape", "", reserved);
  context_.protocol.expectZero("Scene::activeShape", "first argument", zero);
  Shape* shape = activeShapeModel();
  return shape != nullptr ? shape->asShapeClass() : nullptr;
}

shape_class* StandInScene::findShapeByName(const char* name, bool* flag) {
  enterUnreserved("Scene::findShapeByName", name != nullptr ? name : "(null)");
  if (flag != nullptr) {
    // Read as a byte: the caller must have set it to false, and a bool holding
    // anything else cannot be read as a bool.
    unsigned char byte = 0;
    // Copying the byte avoids reading a bool whose bytes hold something other than 0 or 1, which
    // C++ leaves undefined. The flag is then set to false whatever it held.
    std::memcpy(&byte, flag, 1);
    if (byte != 0) {
      context_.protocol.violation(concat({"Scene::findShapeByName: the flag byte held ",
                                          std::to_string(byte), ", expected 0"}));
    }
    *flag = false;
  } else {
    context_.protocol.violation("Scene::findShapeByName: null flag");
  }
  if (name == nullptr) {
    context_.protocol.violation("Scene::findShapeByName: null name");
    return nullptr;
  }
  Shape* shape = findByName(name);
  return shape != nullptr ? shape->asShapeClass() : nullptr;
}

void StandInScene::setCreationParent(CreationTarget target, Reserved reserved) {
  // XOR with the same tag undoes targetOf: target = handle ^ tag, so target ^ tag = handle.
  const ShapeHandle handle = static_cast<ShapeHandle>(target) ^ kTargetTag;
  Shape* shape = shapeWithHandle(handle);
  enter(
      "Scene::setCreationParent",
      [&] { return shape != nullptr ? describeHandle(handle) : describeHandle(target); },
      reserved);
  // A value naming no live part also discards any earlier creation parent, falling back to the
  // root.
  if (!isLive(shape) || !shape->isPart()) {
    context_.protocol.violation(
        "Scene::setCreationParent: the value names no part in the scene");
    creationParent_ = &tree_.root();
    return;
  }
  creationParent_ = shape;
}

bool StandInScene::isValidHandle(ShapeHandle handle, Reserved reserved) {
  enter(
      "Scene::isValidHandle", [&] { return describeHandle(handle); }, reserved);
  // False either for a removed or unknown shape, or for a live shape marked invalid with
  // setHandleValid.
  return isLive(shapeWithHandle(handle)) && !invalidHandles_.contains(handle);
}

void StandInScene::setActiveShapes(int count, shape_class* const* shapes,
                                   Reserved reserved) {
  enter(
      "Scene::setActiveShapes",
      [&] {
        std::string details = std::to_string(count);
        // The null check keeps this journal text from reading a null array; the protocol check on
        // that comes below.
        for (int i = 0; shapes != nullptr && i < count; ++i) {
          const Shape* shape = shapeFor(shapes[i]);
          details += ' ';
          details += shape != nullptr ? shape->name() : std::string("(unknown)");
        }
        return details;
      },
      reserved);
  // Checked before the count, so passing the notice's array is reported even when the call is
  // otherwise well formed. The entries are still read.
  if (pointsInto(noticeArray_, shapes)) {
    context_.protocol.violation(
        "Scene::setActiveShapes: given the notice's own shape array, not a copy");
  }
  // A negative count, or a positive count with a null array, is treated as zero, which clears the
  // selection.
  if (count < 0 || (count > 0 && shapes == nullptr)) {
    context_.protocol.violation(
        concat({"Scene::setActiveShapes: ", std::to_string(count), " shapes from a ",
                shapes == nullptr ? "null" : "non-null", " array"}));
    count = 0;
  }
  std::vector<Shape*> chosen;
  // Bad entries are dropped one by one and the rest kept. Three entries with the second already
  // removed give a two-shape selection and one violation. Duplicates are kept as given.
  for (int i = 0; i < count; ++i) {
    Shape* shape = shapeFor(shapes[i]);
    if (shape == nullptr) {
      context_.protocol.violation(
          concat({"Scene::setActiveShapes: entry ", std::to_string(i),
                  " is not a shape of this host"}));
    } else if (shape->isRemoved()) {
      context_.protocol.violation(concat(
          {"Scene::setActiveShapes: ", shape->name(), " is no longer in the scene"}));
    } else {
      chosen.push_back(shape);
    }
  }
  selection_ = std::move(chosen);
  // Runs after the new selection is in place, so the hook sees it.
  if (activeShapesHook_) activeShapesHook_();
}

bool StandInScene::isMotionMode(Reserved reserved) {
  enter("Scene::isMotionMode", "", reserved);
  return motionMode_;
}

// Only affects isValidHandle; shapeByHandle and the tree are untouched.
void StandInScene::setHandleValid(ShapeHandle handle, bool valid) {
  if (valid) {
    invalidHandles_.erase(handle);
  } else {
    invalidHandles_.insert(handle);
  }
}

// Building

Shape& StandInScene::parentForHelper(Shape* parent) const {
  // Test builders use this check, so a bad parent throws here instead of becoming a protocol
  // violation.
  if (parent == nullptr) return tree_.root();
  if (!parent->isPart() || parent->isRemoved() || &parent->scene() != this) {
    throw std::invalid_argument(
        concat({"stand-in scene: ", parent->name(), " cannot take new shapes"}));
  }
  return *parent;
}

Shape& StandInScene::placeForNewShape() const {
  // An open beginPart part takes precedence over setCreationParent; with none open, the creation
  // parent is used, which starts as the root.
  if (!openParts_.empty()) return *openParts_.back();
  return *creationParent_;
}

Shape& StandInScene::addPart(std::string name, Shape* parent) {
  return tree_.add(ShapeKind::part, std::move(name), parentForHelper(parent));
}

Shape& StandInScene::addBallJoint(std::string name, Shape* parent, const Vec3& centre,
                                  const Quaternion& rotation) {
  Shape& joint = addPart(std::move(name), parent);
  // The joint is an ordinary part with these setters chained onto it.
  joint.setBallJoint(true)
      .setPartType(kBallJointPartType)
      .setCentre(centre)
      .setRotation(rotation);
  return joint;
}

Shape& StandInScene::addValuedJoint(std::string name, int kind, float value,
                                    float minimum, float maximum, float defaultValue,
                                    Shape* parent) {
  Shape& joint = addPart(std::move(name), parent);
  joint.setPartType(kind)
      .setValue(value)
      .setMinimum(minimum)
      .setMaximum(maximum)
      .setDefaultValue(defaultValue);
  return joint;
}

Shape& StandInScene::addLine(std::string name, std::vector<Vec3> points, Shape* parent) {
  Shape& line = tree_.add(ShapeKind::line, std::move(name), parentForHelper(parent));
  // Points are appended directly, with none of the open-line protocol checks.
  for (const Vec3& point : points) line.appendPoint(point);
  return line;
}

void StandInScene::select(const std::vector<Shape*>& shapes) {
  // Every shape is checked before anything changes, so a throw leaves the old selection in place.
  // Unlike setActiveShapes, the activeShapesHook is not called.
  for (const Shape* shape : shapes) {
    if (!isLive(shape) || &shape->scene() != this) {
      throw std::invalid_argument(
          "stand-in scene: only shapes in the scene can be selected");
    }
  }
  selection_ = shapes;
}

Shape* StandInScene::activeShapeModel() const {
  if (!selection_.empty()) return selection_.front();
  // With nothing selected, answers the root, or null when EmptySelection::null was set.
  return emptySelection_ == EmptySelection::root ? &tree_.root() : nullptr;
}

// Journal texts

std::string StandInScene::describeHandle(ShapeHandle handle) const {
  if (const Shape* shape = shapeWithHandle(handle)) {
    return shape->isRemoved() ? shape->name() + " (removed)" : shape->name();
  }
  // Twenty-four chars hold "0x", up to 16 hex digits of a 64-bit value, and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "0x%" PRIx64, static_cast<std::uint64_t>(handle));
  return text;
}

// For the shape objects

CreationTarget StandInScene::targetOf(const Shape& shape) const {
  return static_cast<CreationTarget>(shape.handle() ^ kTargetTag);
}

void StandInScene::removeShape(Shape& shape) {
  // Removing the root is refused as a violation, so the scene always keeps a root.
  if (&shape == &tree_.root()) {
    context_.protocol.violation("shape_class::remove: the root cannot be removed");
    return;
  }
  if (shape.isRemoved()) {
    context_.protocol.violation(
        concat({"shape_class::remove: ", shape.name(), " was already removed"}));
    return;
  }
  tree_.remove(shape);
  // Cleanup runs after tree_.remove and tests isRemoved on each entry, not identity with shape.
  // Any entry the tree marked removed is therefore dropped.
  std::erase_if(selection_, [](const Shape* s) { return s->isRemoved(); });
  std::erase_if(openParts_, [](const Shape* s) { return s->isRemoved(); });
  if (openLine_ != nullptr && openLine_->isRemoved()) openLine_ = nullptr;
  // A creation parent that was removed falls back to the root, so creationParent_ never points at
  // a removed shape.
  if (creationParent_->isRemoved()) creationParent_ = &tree_.root();
  // Called last, so the hook sees the selection and creation state already cleaned.
  if (removedHook_) removedHook_(shape);
}

void StandInScene::jointChanged(Shape& shape) {
  // Without a hook, joint changes cause no notice at all.
  if (jointChangedHook_) jointChangedHook_(shape);
}

}  // namespace jolvent::standin
