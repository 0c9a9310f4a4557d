// What the start message, a completion signal and a close do in each phase of a run, with and
// without a handler waiting in a box.
#include "launcher/RunPhase.h"

#include <gtest/gtest.h>

namespace {

// One row of the decision table: the four inputs in the order ReactTo takes them, then the
// reaction expected. The rows are brace-initialised by position, so a new field or another order
// changes the meaning of every row below.
struct ReactionCase {
    // Shown only when a test is listed or fails; no check depends on it.
    const char* what;
    RunPhase phase;
    ProtocolMessage message;
    // Separates closing at once from closing later: Driving with Close gives CloseNow when false
    // and CloseAfterHandler when true.
    bool handlerWaiting;
    // Set only in Signal rows, and there only for WaitingForPackage.
    bool postedBeforePackage;
    Reaction reaction;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReactionCase; without it a failure would print the row's raw bytes.
void PrintTo(const ReactionCase& c, std::ostream* os) {
    *os << c.what;
}

class Reactions : public testing::TestWithParam<ReactionCase> {};

// Each row is a single call with plain values, so no row depends on an earlier one or on their
// order.
TEST_P(Reactions, AreDecidedByThePhase) {
    const ReactionCase& c = GetParam();
    EXPECT_EQ(ReactTo(c.phase, c.message, c.handlerWaiting, c.postedBeforePackage), c.reaction);
}

using P = RunPhase;
using M = ProtocolMessage;
using R = Reaction;

// Only Created handles the start; Closing has its own answer, so a late start is not reported as a
// repeated one.
INSTANTIATE_TEST_SUITE_P(
    StartMessage, Reactions,
    testing::Values(ReactionCase{"first start", P::Created, M::Start, false, false, R::Handle},
                    ReactionCase{"again while driving", P::Driving, M::Start, true, false,
                                 R::IgnoreAlreadyStarted},
                    ReactionCase{"again while a package runs", P::WaitingForPackage, M::Start,
                                 false, false, R::IgnoreAlreadyStarted},
                    ReactionCase{"again in the gap", P::FinishingPackage, M::Start, true, false,
                                 R::IgnoreAlreadyStarted},
                    ReactionCase{"while closing", P::Closing, M::Start, true, false,
                                 R::IgnoreClosing}));

// The phase outranks the waiting handler: in Closing a second close is ignored although
// handlerWaiting is true.
INSTANTIATE_TEST_SUITE_P(
    Close, Reactions,
    testing::Values(
        ReactionCase{"before the start", P::Created, M::Close, false, false, R::CloseNow},
        ReactionCase{"while the driver waits in a box", P::Driving, M::Close, true, false,
                     R::CloseAfterHandler},
        ReactionCase{"posted by the driver, handled after it", P::Driving, M::Close, false, false,
                     R::CloseNow},
        ReactionCase{"while a package runs", P::WaitingForPackage, M::Close, false, false,
                     R::CloseNow},
        ReactionCase{"during the About box while a package runs", P::WaitingForPackage, M::Close,
                     true, false, R::CloseAfterHandler},
        ReactionCase{"while the signal handler waits in a box", P::FinishingPackage, M::Close, true,
                     false, R::CloseAfterHandler},
        ReactionCase{"a second one while closing", P::Closing, M::Close, true, false,
                     R::IgnoreClosing},
        ReactionCase{"during destruction", P::Closed, M::Close, false, false, R::IgnoreClosing}));

// The four WaitingForPackage rows cover both flags in full. An old signal is dropped whether or
// not a handler waits; a current one is handled with false and kept with true.
INSTANTIATE_TEST_SUITE_P(
    Signal, Reactions,
    testing::Values(
        ReactionCase{"before any package", P::Created, M::Signal, false, false,
                     R::IgnoreNoPackageRunning},
        ReactionCase{"while the driver waits in a box", P::Driving, M::Signal, true, false,
                     R::IgnoreNoPackageRunning},
        ReactionCase{"the running package's end", P::WaitingForPackage, M::Signal, false, false,
                     R::Handle},
        ReactionCase{"posted before the running package started", P::WaitingForPackage, M::Signal,
                     false, true, R::IgnorePostedBeforePackage},
        ReactionCase{"during the About box", P::WaitingForPackage, M::Signal, true, false, R::Keep},
        ReactionCase{"an old one during the About box", P::WaitingForPackage, M::Signal, true, true,
                     R::IgnorePostedBeforePackage},
        ReactionCase{"while the signal handler works", P::FinishingPackage, M::Signal, true, false,
                     R::IgnoreNoPackageRunning},
        ReactionCase{"while closing", P::Closing, M::Signal, true, false, R::IgnoreClosing}));

} // namespace
