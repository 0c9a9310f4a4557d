// The phase of a run, and the one decision of what the window protocol's messages (the start
// message, a completion signal, a close) do in each phase.
#pragma once

enum class RunPhase {
    Created,           // the frame exists; the start message has not been handled
    Driving,           // the installation driver runs: survey, choices, the first package
    WaitingForPackage, // a component setup runs; the frame waits for its signal
    FinishingPackage,  // the signal handler runs: post-install actions, the gap, the next start
    Closing,           // a close came while a handler waited; the frame goes when it returns
    Closed,            // the frame is being destroyed
};

enum class ProtocolMessage { Start, Signal, Close };

enum class Reaction {
    Handle,            // run the message's handler now
    Keep,              // a signal: handled once the waiting handler has returned
    CloseNow,          // close the frame
    CloseAfterHandler, // the marker goes and the boxes end now; the frame once the handler returns
    IgnoreAlreadyStarted,
    IgnoreNoPackageRunning,
    IgnorePostedBeforePackage,
    IgnoreClosing,
};

// `handlerWaiting`: a handler of the frame waits in a box, a dialog or a removal whose loop
// dispatched the message. `postedBeforePackage`: a signal was posted before the running
// package's setup was started, so it cannot be that package's end.
Reaction ReactTo(RunPhase phase, ProtocolMessage message, bool handlerWaiting,
                 bool postedBeforePackage);
