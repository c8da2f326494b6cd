// UNDO and RESET of the edited joint: the ball joint named by
// ballJointHandle, else the active shape as a valued joint.
#pragma once

#include "host/fwd.h"
#include "host/host_ref.h"

namespace jolvent {

// What a restore gave back.
enum class Restored { nothing, angles, jointValue };

// One press of UNDO or RESET. The joint's control is taken at construction
// and held until the object goes, so that it is given back only after the
// panel has shown the result; the angles are stored after that showing too.
class JointRestore {
public:
  explicit JointRestore(Scene& scene);
  // Gives the joint's control back.
  ~JointRestore();
  JointRestore(const JointRestore&) = delete;
  JointRestore& operator=(const JointRestore&) = delete;

  // The ball joint back to undoRotation, its angles to their UNDO targets;
  // a valued joint back to undoJointValue. Nothing without a joint control.
  Restored undo();
  // The ball joint to its default rotation (the identity for one that is no
  // rotation), which becomes the UNDO rotation, and its angles to 0; a valued
  // joint to its default value (0 for one that is no number). The UNDO angles
  // and joint value stay.
  Restored reset();
  // Stores what was restored with the joint: a ball joint's angles go to its
  // stream; a valued joint has none.
  void store();

private:
  Scene& scene_;
  bool ballJoint_;
  HostRef<JointControl> control_;
  Restored restored_ = Restored::nothing;
};

}  // namespace jolvent
