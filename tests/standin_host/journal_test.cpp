// The journal's switch: off, the host records nothing but still does and
// checks everything else; on again, it records as before.
#include "standin_host/journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_ref.h"
#include "host/joint.h"
#include "host/scene.h"
#include "host/shape.h"
#include "host/stream.h"
#include "standin_host/standin_host.h"

namespace jolvent::standin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The key is used both to create the stream and to fetch it in work(). Its four words appear,
// formatted, in the getStream journal entry.
constexpr UuidRecord kKey{{1U, 2U, 3U, 4U}};

// A rotation set, a float written to a stream and a notice delivered: calls
// whose journal entries hold formatted numbers.
void work(StandInHost& host, Shape& joint) {
  const Quaternion rotation{0.5F, 0.5F, 0.5F, 0.5F};
  // The control and the stream are adopted locals, so their Release calls are journaled when
  // work() returns. They come in reverse order of creation: stream first, then control.
  auto control = HostRef<JointControl>::adopt(joint.asShapeClass()->jointControl(0));
  control->setRotation(&rotation, 0);
  auto stream = HostRef<Stream>::adopt(joint.asShapeClass()->getStream(kKey, 0));
  const float value = 2.5F;
  // Seeking to byte 4 before the write leaves one zero float ahead of 2.5, so floats() reads {0,
  // 2.5}.
  stream->seek(4, 0);
  stream->writeFloat(&value, 0);
  host.notifier().refresh();
}

// With recording off, neither the entries nor the watcher receive anything. The rotation and the
// stream write still take effect, protocol checks still record violations, failNext still throws,
// and every reference is returned.
TEST(JournalTest, OffTheHostRecordsNothingAndStillDoesAndChecksEverything) {
  StandInHost host;
  Shape& joint = host.scene().addBallJoint("joint1");
  joint.putStream(kKey);
  std::vector<std::string> watched;
  host.journal().setWatcher(
      [&watched](const std::string& entry) { watched.push_back(entry); });
  host.journal().setRecording(false);

  work(host, joint);
  // A nonzero trailing argument is a protocol breach, and it is recorded even while the journal is
  // off.
  host.scene().guideScale(7);
  // This makes the next Scene::isMotionMode call throw instead of answering.
  host.failNext("Scene::isMotionMode");
  EXPECT_ANY_THROW(host.scene().isMotionMode(0));

  EXPECT_THAT(host.journal().entries(), IsEmpty());
  EXPECT_THAT(watched, IsEmpty());
  const Quaternion& rotation = joint.rotation();
  EXPECT_THAT((std::vector<float>{rotation.w, rotation.x, rotation.y, rotation.z}),
              ElementsAre(0.5F, 0.5F, 0.5F, 0.5F));
  EXPECT_EQ(joint.stream(kKey)->floats(), (std::vector<float>{0.0F, 2.5F}));
  EXPECT_THAT(host.protocolViolations(),
              ElementsAre("Scene::guideScale: trailing argument was 7, expected 0"));
  EXPECT_EQ(host.outstandingReferences(), 0);
}

TEST(JournalTest, OnAgainItRecordsAsBefore) {
  StandInHost host;
  Shape& joint = host.scene().addBallJoint("joint1");
  joint.putStream(kKey);
  // The first run of work() is unrecorded. The expected entries therefore hold exactly one run,
  // the second.
  host.journal().setRecording(false);
  work(host, joint);
  host.journal().setRecording(true);
  work(host, joint);

  EXPECT_THAT(
      host.journal().entries(),
      ElementsAre("shape_class::jointControl joint1",
                  "JointControl::setRotation joint1 0.5 0.5 0.5 0.5",
                  "shape_class::getStream joint1 00000001-0000-0002-0000-000300000004",
                  "Stream::seek joint1 4", "Stream::writeFloat joint1 2.5 @4",
                  "Notice::refresh", "Stream::Release joint1",
                  "JointControl::Release joint1"));
}

}  // namespace
}  // namespace jolvent::standin
