// What the window protocol's messages do in each phase of a run.
#include "launcher/RunPhase.h"

Reaction ReactTo(RunPhase phase, ProtocolMessage message, bool handlerWaiting,
                 bool postedBeforePackage) {
    switch (message) {
    case ProtocolMessage::Start:
        if (phase == RunPhase::Closing || phase == RunPhase::Closed)
            return Reaction::IgnoreClosing;
        // The driver runs once per launcher; another program posting the message again would
        // start the whole run a second time.
        return phase == RunPhase::Created ? Reaction::Handle : Reaction::IgnoreAlreadyStarted;
    case ProtocolMessage::Close:
        if (phase == RunPhase::Closed)
            return Reaction::IgnoreClosing;
        if (!handlerWaiting)
            return Reaction::CloseNow;
        // Destroying the frame would pull it from under the waiting handler; making the user
        // answer first would keep this launcher, and its upgrade marker, beside a later one.
        return phase == RunPhase::Closing ? Reaction::IgnoreClosing : Reaction::CloseAfterHandler;
    case ProtocolMessage::Signal:
        if (phase == RunPhase::Closing || phase == RunPhase::Closed)
            return Reaction::IgnoreClosing;
        if (phase != RunPhase::WaitingForPackage)
            return Reaction::IgnoreNoPackageRunning;
        // A second signal of the package before, or a stray one that waited in the queue
        // while the next package was started.
        if (postedBeforePackage)
            return Reaction::IgnorePostedBeforePackage;
        return handlerWaiting ? Reaction::Keep : Reaction::Handle;
    }
    return Reaction::IgnoreNoPackageRunning;
}
