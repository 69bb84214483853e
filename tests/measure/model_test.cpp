// Long random sequences of gestures, selections and deletions, each step checked
// against the reference model and the invariants of the measurement state.

#include "measurementlimits.h"
#include "referencemodel.h"
#include "session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace measure::test {
namespace {

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
// as strtoull does, not the fallback.
std::uint64_t settingFromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Applies the same random operation to a real Session and to the ReferenceModel, then compares the
// two. The caller must run renewWhenDone before each step, since it creates the first session and
// replaces finished ones, and check after it. The model also steers the choices: its press point,
// rows and markers decide where the next operation lands.
class Explorer {
public:
    // The seed alone fixes the sequence, but the standard leaves the algorithm of
    // uniform_int_distribution open, so another standard library may give different operations for
    // the same seed.
    explicit Explorer(std::uint64_t seed) : random_(seed) {}

    // Runs one random operation on both sides; returns what it did.
    std::string step() {
        // A marker press that raised no message box leaves its answer in the script. Without this
        // it would answer a later, unrelated box.
        window().answers.clear();
        std::ostringstream op;
        ++stepsInWindow_;
        // The model keeps destroyed markers in its list, so deletions do not bring the count back
        // down: once full, a window stays full.
        const bool full = model_.markers.size() == markerCapacity;
        stepsAtLimit_ += full ? 1 : 0;
        int kind = pick(0, 99);
        // Kinds 79 to 93 are the two ways to delete. While filling, nine in ten of them become 50,
        // which falls in the drag range of 48 to 61 and so adds markers instead.
        if (filling_ && !full && kind >= 79 && kind < 94 && pick(0, 9) != 0) {
            kind = 50; // a drag instead
        }
        if (kind < 20) {
            const MouseButton button = randomButton();
            const Point at = randomPoint();
            op << "press " << name(button) << " " << at.x << "," << at.y;
            session_->m.onpicdown(button, at.x, at.y);
            model_.press(button, at.x, at.y);
        } else if (kind < 32) {
            // The flag is drawn without regard to the button really held, so moves flagged left
            // also come up with no left press before them.
            const bool left = pick(0, 1) == 1;
            const Point at = nearPress();
            op << "move " << (left ? "left " : "") << at.x << "," << at.y;
            session_->m.onpicmove(left, at.x, at.y);
            model_.move(left, at.x, at.y, window().h, window().v);
        } else if (kind < 48) {
            const MouseButton button = pick(0, 9) < 7 ? lastPressed_ : randomButton();
            const Point at = pick(0, 3) == 0 ? randomPoint() : nearPress();
            op << "release " << name(button) << " " << at.x << "," << at.y;
            session_->m.onpicup(button, at.x, at.y);
            model_.release(button, at.x, at.y);
        } else if (kind < 62) {
            // A whole drag with the left or the middle button, moves included.
            const MouseButton button = pick(0, 3) == 0 ? MouseButton::Middle : MouseButton::Left;
            // This branch does not go through randomButton, which otherwise keeps lastPressed_
            // current for the releases that want a matching button.
            lastPressed_ = button;
            const Point from = randomPoint();
            session_->m.onpicdown(button, from.x, from.y);
            model_.press(button, from.x, from.y);
            // Must follow model_.press, because nearPress reads the model's press point; earlier
            // it would aim at the previous press.
            const Point to = nearPress();
            op << "drag " << name(button) << " " << from.x << "," << from.y << " to " << to.x << ","
               << to.y;
            const bool left = button == MouseButton::Left;
            session_->m.onpicmove(left, to.x, to.y);
            model_.move(left, to.x, to.y, window().h, window().v);
            session_->m.onpicup(button, to.x, to.y);
            model_.release(button, to.x, to.y);
        } else if (kind < 67) {
            // Only the window changes here. The rules read the scroll position from it when they
            // need it, while the model is handed h and v with each operation that depends on them.
            window().h = pick(0, 3) == 0 ? 0 : pick(0, 1350);
            window().v = pick(0, 3) == 0 ? 0 : pick(0, 1484);
            op << "scroll " << window().h << "," << window().v;
        } else if (kind < 79) {
            // One time in four the row comes from the whole table, heading row 0 and one row past
            // the end included. Otherwise it lies among the measurements or on the first empty row
            // after them.
            const int row =
                pick(0, 3) == 0 ? pick(0, initialRowCount + 1) : pick(1, model_.rows.size() + 1);
            op << "select " << row;
            session_->select(row);
            model_.select(row, window().h, window().v);
        } else if (kind < 84) {
            op << "delete button";
            // Clicked whether or not the button is visible, so both sides must also agree on a
            // click with nothing to delete.
            session_->m.comsuppClick();
            model_.deleteButton();
        } else if (kind < 94) {
            // Reaches one slot beyond each end: with 3 markers it draws 0 to 4. Hidden and
            // destroyed markers are drawn as well.
            const int slot = pick(0, model_.markers.size() + 1);
            const bool ok = pick(0, 9) < 7;
            op << "press marker " << slot << (ok ? " OK" : " Cancel");
            // Queued before the call, because the message box is answered while markdown runs.
            window().answers.push_back(ok ? MessageResult::Ok : MessageResult::Cancel);
            session_->m.markdown(slot);
            model_.pressMarker(slot, ok, window().h, window().v);
        } else {
            // A right-button release on or next to a measured point.
            Point at = randomPoint();
            if (!model_.rows.empty()) {
                const auto& row = model_.rows[pick(0, model_.rows.size() - 1)];
                at = {row.x + pick(-2, 2), row.y + pick(-2, 2)};
            }
            op << "right release " << at.x << "," << at.y;
            session_->m.onpicup(MouseButton::Right, at.x, at.y);
            model_.release(MouseButton::Right, at.x, at.y);
        }
        return op.str();
    }

    // Windows of two kinds: every fourth sees few deletions until it reaches the
    // marker limit and stays a little while there; the others live a fixed
    // number of steps with every operation mixed in.
    void renewWhenDone() {
        // A null session makes the first call build one. A filling window counts only its steps at
        // the limit, so it lasts as long as it takes to get there.
        const bool done =
            session_ == nullptr || (filling_ ? stepsAtLimit_ >= 150 : stepsInWindow_ >= 1000);
        if (!done) {
            return;
        }
        // The counts live in the model, so they must be added up before the model is replaced.
        addCoverage();
        filling_ = ++windows_ % 4 == 0;
        stepsInWindow_ = 0;
        stepsAtLimit_ = 0;
        session_ = std::make_unique<Session>();
        model_ = ReferenceModel();
        // The new window's message list starts empty; an old index would skip its first messages.
        seenMessages_ = 0;
    }

    // Returns void because the ASSERT macros need it. They leave only this function, so the caller
    // has to ask whether anything failed.
    void check() {
        const Measurements& m = session_->m;
        const FakeWindow& w = window();
        const int lastrow = static_cast<int>(model_.rows.size());
        const int markcount = static_cast<int>(model_.markers.size());
        // Summed over the steps for the average at the end: tables of 2 and 4 rows in two steps
        // give 6 / 2 = 3.0.
        rowsChecked_ += lastrow;

        ASSERT_EQ(m.lastrow(), lastrow);
        ASSERT_EQ(m.cratcount(), m.lastrow());
        ASSERT_EQ(m.markcount(), markcount);
        // A deletion removes the row but keeps the slot counted, so rows can fall behind markers
        // but never exceed them.
        ASSERT_LE(m.lastrow(), m.markcount());
        ASSERT_LE(m.markcount(), markerCapacity);
        ASSERT_EQ(w.markersCreated, markcount) << "a slot was skipped or made twice";
        ASSERT_EQ(m.rowCount(), model_.rowCount());
        ASSERT_EQ(w.shownRowCount, model_.rowCount());

        for (int row = 1; row <= lastrow; ++row) {
            const ReferenceModel::Row& expected = model_.rows[row - 1];
            const auto& texts = expected.cells;
            for (int column = 0; column < 4; ++column) {
                if (m.cell(column, row) != texts[column] ||
                    w.shownCell(column, row) != texts[column]) {
                    FAIL() << "cell " << column << ", " << row << " holds '" << m.cell(column, row)
                           << "', shown '" << w.shownCell(column, row) << "', expected '"
                           << texts[column] << "'";
                }
            }
            // Looked up by slot, not by row, because the two numbers part once a measurement has
            // been deleted.
            ASSERT_TRUE(m.markerShown(expected.slot)) << "row " << row;
            ASSERT_TRUE(w.marker(expected.slot).shown) << "row " << row;
        }
        // Plain comparisons: these run some 80 million times in a run.
        for (int row = lastrow + 1; row <= initialRowCount + 1; ++row) {
            for (int column = 0; column < 4; ++column) {
                // The stored text must be empty up to one row past the initial table, but the
                // window's text is compared only for rows below shownRowCount.
                if (!m.cell(column, row).empty() ||
                    (row < w.shownRowCount && !w.shownCell(column, row).empty())) {
                    FAIL() << "cell " << column << ", " << row << " after the last measurement "
                           << "holds '" << m.cell(column, row) << "', shown '"
                           << w.shownCell(column, row) << "'";
                }
            }
        }
        for (int slot = 1; slot <= markcount; ++slot) {
            const ReferenceModel::Marker expected = model_.markers[slot - 1];
            // A marker that is neither Shown nor Destroyed is hidden but still alive, so both
            // flags are false for it.
            const bool shown = expected == ReferenceModel::Marker::Shown;
            const bool destroyed = expected == ReferenceModel::Marker::Destroyed;
            const Point place = model_.markerImageTopLeft[slot - 1];
            const FakeMarker& marker = w.marker(slot);
            // Alive must be the opposite of destroyed, so equal values mean a mismatch. The place
            // is compared on the picture, which later scrolling does not change.
            if (m.markerShown(slot) != shown || m.markerAlive(slot) == destroyed ||
                marker.shown != shown || marker.destroyed != destroyed ||
                !(marker.imageTopLeft == place)) {
                FAIL() << "marker " << slot << ": shown " << m.markerShown(slot) << ", alive "
                       << m.markerAlive(slot) << "; on the window shown " << marker.shown
                       << ", destroyed " << marker.destroyed << ", at " << marker.imageTopLeft.x
                       << "," << marker.imageTopLeft.y << "; expected shown " << shown
                       << ", destroyed " << destroyed << ", at " << place.x << "," << place.y;
            }
        }

        ASSERT_EQ(m.selectedRow(), model_.selectedRow);
        ASSERT_EQ(w.shownSelectedRow, model_.selectedRow);
        ASSERT_EQ(w.shownTopRow, model_.topRow);
        ASSERT_EQ(m.pressPoint(), model_.pressPoint);
        ASSERT_EQ(m.selectedPoint(), model_.selectedPoint);
        ASSERT_EQ(w.rubberBandVisible, model_.bandVisible);
        ASSERT_EQ(w.rubberBand, model_.band);
        ASSERT_EQ(w.circleVisible, model_.circleVisible);
        ASSERT_EQ(w.circle, model_.circle);
        ASSERT_EQ(w.deleteButtonVisible, model_.buttonVisible);
        ASSERT_EQ(w.deleteButtonCaption, model_.caption);
        ASSERT_EQ(w.status[0], model_.status0);
        ASSERT_EQ(w.status[2], model_.status2);
        ASSERT_EQ(static_cast<int>(w.beeps.size()), model_.beeps);
        ASSERT_EQ(w.messages.size(), model_.messages.size());
        // Compares only the messages added since the last check. The sizes were found equal just
        // above, so the index fits both lists.
        for (; seenMessages_ < w.messages.size(); ++seenMessages_) {
            ASSERT_EQ(w.messages[seenMessages_], model_.messages[seenMessages_]);
        }
    }

    long long rowsChecked() const { return rowsChecked_; }

    // Adds the current window's counts, then clears them in the model so that a second call does
    // not count them twice.
    const ReferenceModel::Coverage& coverage() {
        addCoverage();
        model_.coverage = {};
        return total_;
    }

private:
    void addCoverage() {
        const ReferenceModel::Coverage& c = model_.coverage;
        total_.byButton += c.byButton;
        total_.byMarker += c.byMarker;
        total_.cancelled += c.cancelled;
        total_.refusedAtLimit += c.refusedAtLimit;
        total_.notices += c.notices;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // Takes container sizes. Both ends are included and low must not exceed high, so a caller
    // passing size() - 1 must first make sure the container is not empty.
    int pick(int low, std::size_t high) { return pick(low, static_cast<int>(high)); }

    MouseButton randomButton() {
        const int n = pick(0, 9);
        lastPressed_ = n < 6 ? MouseButton::Left : n < 8 ? MouseButton::Middle : MouseButton::Right;
        return lastPressed_;
    }

    // Mostly on the picture, sometimes outside it as a captured drag allows.
    Point randomPoint() {
        if (pick(0, 9) == 0) {
            return {pick(-300, 2300), pick(-300, 2300)};
        }
        return {pick(0, 1999), pick(0, 1999)};
    }

    // Close to the last press, its own point included, so that short drags and
    // releases on the press point come up often.
    Point nearPress() {
        // Seven offsets on each axis, so one draw in 49 falls exactly on the press point.
        const Point press = model_.pressPoint;
        return {press.x + pick(-3, 3), press.y + pick(-3, 3)};
    }

    static const char* name(MouseButton button) {
        return button == MouseButton::Left     ? "left"
               : button == MouseButton::Middle ? "middle"
                                               : "right";
    }

    FakeWindow& window() { return session_->window; }

    std::mt19937_64 random_;
    std::unique_ptr<Session> session_;
    ReferenceModel model_;
    std::size_t seenMessages_ = 0;
    MouseButton lastPressed_ = MouseButton::Left;
    bool filling_ = false;
    int windows_ = 0;
    int stepsInWindow_ = 0;
    int stepsAtLimit_ = 0;
    long long rowsChecked_ = 0;
    ReferenceModel::Coverage total_;
};

TEST(ModelBased, RandomOperationsAgreeWithTheReferenceModel) {
    const std::uint64_t seed = settingFromEnvironment("SCOPELUNE_MODEL_SEED", 20261220);
    const int steps = static_cast<int>(settingFromEnvironment("SCOPELUNE_MODEL_STEPS", 100000));
    Explorer explorer(seed);
    for (int done = 0; done < steps; ++done) {
        explorer.renewWhenDone();
        std::string op;
        // If step throws, op is still empty, so the message carries the seed, the step and the
        // exception's text instead.
        try {
            op = explorer.step();
        } catch (const std::exception& error) {
            FAIL() << "seed " << seed << " (SCOPELUNE_MODEL_SEED), step " << done << ": "
                   << error.what();
        }
        explorer.check();
        // Stops at the first disagreement, since later steps would only repeat it, and names the
        // seed to rerun and the operation that led to it.
        if (::testing::Test::HasFailure()) {
            FAIL() << "seed " << seed << " (SCOPELUNE_MODEL_SEED), step " << done << ": " << op;
        }
    }
    // A run that never reached these paths would have checked little of them.
    const ReferenceModel::Coverage& reached = explorer.coverage();
    // These need a long enough run. Windows 1 to 3 take 1000 steps each, so the first filling
    // window starts after 3000 steps, and a small SCOPELUNE_MODEL_STEPS can fail here with both
    // sides in agreement.
    EXPECT_GT(reached.byButton, 0);
    EXPECT_GT(reached.byMarker, 0);
    EXPECT_GT(reached.cancelled, 0);
    EXPECT_GT(reached.refusedAtLimit, 0);
    EXPECT_GT(reached.notices, 0);
    // The seed is cast because uint64_t is unsigned long on some platforms, while %llu needs
    // unsigned long long.
    std::printf("seed %llu: %d deleted by button, %d by marker, %d cancelled, %d refused at "
                "the limit, %d notices; %.1f measurements in the table on average\n",
                static_cast<unsigned long long>(seed), reached.byButton, reached.byMarker,
                reached.cancelled, reached.refusedAtLimit, reached.notices,
                static_cast<double>(explorer.rowsChecked()) / steps);
}

} // namespace
} // namespace measure::test
