#include "workbench/core/undo_history.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace jolvent::workbench {
namespace {

// A history of single numbers driven by a line of operations:
//   "r V" the person's change to V, "r V G" one in group G (a box typed
//   into), "f V" the document moved to V without an edit, "u" Undo, "y"
//   Redo, "s" saved. Undo and Redo with nothing to do leave it as it is.
struct Played {
  int current = 0;
  std::size_t undo = 0;
  std::size_t redo = 0;
  bool modified = false;
};

Played play(const std::string& operations) {
  UndoHistory<int> history(0);
  std::istringstream words(operations);
  std::string line;
  while (std::getline(words, line, ',')) {
    std::istringstream operation(line);
    char verb = 0;
    int value = 0;
    StepGroup group = kOwnStep;
    operation >> verb >> value >> group;
    switch (verb) {
      case 'r':
        history.record(value, group);
        break;
      case 'f':
        history.follow(value);
        break;
      case 'u':
        history.undo();
        break;
      case 'y':
        history.redo();
        break;
      case 's':
        history.markSaved();
        break;
      default:
        ADD_FAILURE() << "bad operation " << line;
    }
  }
  return {history.current(), history.undoSteps(), history.redoSteps(),
          history.modified()};
}

TEST(UndoHistory, StepsGoBackAndForthAsThePersonMadeThem) {
  const struct {
    const char* operations;
    Played expected;
  } cases[] = {
      {"", {0, 0, 0, false}},
      {"r 1,r 2,r 3", {3, 3, 0, true}},
      {"r 1,r 2,r 3,u,u", {1, 1, 2, true}},
      {"r 1,r 2,r 3,u,u,u", {0, 0, 3, false}},
      {"r 1,r 2,r 3,u,u,u,y,y", {2, 2, 1, true}},
      // Nothing to undo or redo: nothing happens.
      {"u,y", {0, 0, 0, false}},
      {"r 1,y,y", {1, 1, 0, true}},
      // An action that changed nothing is no step.
      {"r 1,r 1,r 1", {1, 1, 0, true}},
      {"r 0", {0, 0, 0, false}},
      // A change after Undo drops the steps Redo would have brought back.
      {"r 1,r 2,r 3,u,u,r 7", {7, 2, 0, true}},
      {"r 1,r 2,u,r 2", {2, 2, 0, true}},
  };
  for (const auto& c : cases) {
    const Played played = play(c.operations);
    EXPECT_EQ(played.current, c.expected.current) << c.operations;
    EXPECT_EQ(played.undo, c.expected.undo) << c.operations;
    EXPECT_EQ(played.redo, c.expected.redo) << c.operations;
    EXPECT_EQ(played.modified, c.expected.modified) << c.operations;
  }
}

TEST(UndoHistory, ChangesOfOneGroupInARowAreOneStep) {
  const struct {
    const char* operations;
    Played expected;
  } cases[] = {
      // Typing "30" into box 5 is one step; Undo takes it all back.
      {"r 3 5,r 30 5", {30, 1, 0, true}},
      {"r 3 5,r 30 5,u", {0, 0, 1, false}},
      {"r 3 5,r 30 5,u,y", {30, 1, 0, true}},
      // Another box, or an action of no group, is a step of its own.
      {"r 3 5,r 30 6", {30, 2, 0, true}},
      {"r 3 5,r 30,r 31 5", {31, 3, 0, true}},
      // The group ends when the person acts elsewhere, also without a
      // change: typing into the box again is another step.
      {"r 3 5,r 3 6,r 30 5", {30, 2, 0, true}},
      {"r 3 5,r 3,r 30 5", {30, 2, 0, true}},
      // Unchanged in the same group: it goes on.
      {"r 3 5,r 3 5,r 30 5", {30, 1, 0, true}},
      // Undo and Redo end it, so the step they bring back is not typed on.
      {"r 3 5,u,r 30 5", {30, 1, 0, true}},
      {"r 3 5,u,r 30 5,u", {0, 0, 1, false}},
      {"r 1,r 3 5,u,y,r 30 5", {30, 3, 0, true}},
      // Typed back to what was there before: no step is left, and typing
      // on makes a new one instead of changing the step before it.
      {"r 1,r 3 5,r 1 5", {1, 1, 0, true}},
      {"r 1,r 3 5,r 1 5,r 4 5,u", {1, 1, 1, true}},
      // So is a document moved without an edit.
      {"r 3 5,f 9,r 30 5,u", {9, 1, 1, true}},
  };
  for (const auto& c : cases) {
    const Played played = play(c.operations);
    EXPECT_EQ(played.current, c.expected.current) << c.operations;
    EXPECT_EQ(played.undo, c.expected.undo) << c.operations;
    EXPECT_EQ(played.redo, c.expected.redo) << c.operations;
    EXPECT_EQ(played.modified, c.expected.modified) << c.operations;
  }
}

TEST(UndoHistory, SavedIsTheStateLastSavedAndNotAnEqualOne) {
  const struct {
    const char* operations;
    Played expected;
  } cases[] = {
      {"r 1,s", {1, 1, 0, false}},
      {"r 1,s,r 2", {2, 2, 0, true}},
      // Undone and redone back to the saved state, it is saved.
      {"r 1,s,r 2,u", {1, 1, 1, false}},
      {"r 1,s,u", {0, 0, 1, true}},
      {"r 1,s,u,y", {1, 1, 0, false}},
      // The saved step dropped: the same numbers made again are not what
      // was saved, as the file may hold another history's work.
      {"r 1,s,u,r 1", {1, 1, 0, true}},
      // More typing into the saved step changes it.
      {"r 3 5,s,r 30 5", {30, 1, 0, true}},
      {"r 3 5,s,r 30 5,u", {0, 0, 1, true}},
      // The document moving without an edit (the sequence played) is no
      // change to save.
      {"r 1,s,f 8", {8, 1, 0, false}},
      {"r 1,s,f 8,r 9,u", {8, 1, 1, false}},
      {"f 8", {8, 0, 0, false}},
      // Undo goes back to what the document was moved to.
      {"r 1,f 8,r 2,u", {8, 1, 1, true}},
  };
  for (const auto& c : cases) {
    const Played played = play(c.operations);
    EXPECT_EQ(played.current, c.expected.current) << c.operations;
    EXPECT_EQ(played.undo, c.expected.undo) << c.operations;
    EXPECT_EQ(played.redo, c.expected.redo) << c.operations;
    EXPECT_EQ(played.modified, c.expected.modified) << c.operations;
  }
}

TEST(UndoHistory, KeepsTheNewestStepsUpToItsDepth) {
  UndoHistory<int> history(0);
  const int made = static_cast<int>(kUndoDepth) + 5;
  for (int value = 1; value <= made; ++value)
    EXPECT_TRUE(history.record(value, kOwnStep));
  EXPECT_EQ(history.undoSteps(), kUndoDepth);
  while (history.undo() != nullptr) {
  }
  EXPECT_EQ(history.current(), 5);
  EXPECT_TRUE(history.modified());
  while (history.redo() != nullptr) {
  }
  EXPECT_EQ(history.current(), made);
}

TEST(UndoHistory, ResetStartsAnotherDocumentSaved) {
  UndoHistory<int> history(0);
  history.record(1, kOwnStep);
  history.record(2, 7);
  history.undo();
  history.reset(40);
  EXPECT_EQ(history.current(), 40);
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
  EXPECT_FALSE(history.modified());
  // The old document's group does not reach into the new one.
  history.record(41, 7);
  history.record(42, 7);
  EXPECT_EQ(history.undoSteps(), 1U);
  EXPECT_EQ(*history.undo(), 40);
}

}  // namespace
}  // namespace jolvent::workbench
