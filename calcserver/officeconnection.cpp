/*
 * Connects to an office's pipe, lays a UNO bridge over it and bounds the wait for each request. A
 * request sets the deadline and blocks in the bridge; the watchdog thread disposes the bridge once
 * the deadline passes, which makes the blocked call fail. The mutex guards the deadline and the
 * two flags, and the condition variable wakes the watchdog when a request starts or ends or the
 * connection closes.
 */
#include "officeconnection.h"

#include "officeprocess.h"
#include "unobootstrap.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>

using namespace css;

namespace spreadsheet {
namespace {

constexpr auto connectionRetry = std::chrono::milliseconds(20);

uno::Reference<connection::XConnection>
connectOnce(const uno::Reference<connection::XConnector>& connector, const std::string& pipeName) {
    try {
        return connector->connect("pipe,name=" + rtl::OUString::createFromAscii(pipeName.c_str()));
    } catch (const connection::NoConnectException&) {
        return {};
    }
}

} // namespace

// The connection has one deadline, not one per request, so requests must neither nest nor overlap:
// the first to end would disarm the other.
OfficeConnection::Armed::Armed(OfficeConnection& c) : connection(c) {
    std::lock_guard lock(connection.mutex_);
    connection.deadline_ = std::chrono::steady_clock::now() + connection.answerDeadline_;
    connection.changed_.notify_all();
}

// Runs also when the work throws, so a failed request leaves no deadline behind to cut an idle
// connection.
OfficeConnection::Armed::~Armed() {
    std::lock_guard lock(connection.mutex_);
    connection.deadline_.reset();
    connection.changed_.notify_all();
}

OfficeConnection::OfficeConnection(const std::string& pipeName, const std::function<bool()>& alive,
                                   std::chrono::seconds connectTimeout,
                                   std::chrono::seconds answerDeadline)
    : answerDeadline_(answerDeadline) {
    uno::Reference<uno::XComponentContext> local;
    try {
        local = localUnoContext();
    } catch (const uno::Exception&) {
        throw officeStartFailure("l'environnement UNO est incomplet");
    }
    const auto connector = connection::Connector::create(local);
    const auto deadline = std::chrono::steady_clock::now() + connectTimeout;
    uno::Reference<connection::XConnection> pipe;
    while (!(pipe = connectOnce(connector, pipeName)).is()) {
        // Asked before the time limit, so that an office that has ended is reported as such and
        // not as silent.
        if (!alive())
            throw officeStartFailure("le programme s'est arrêté au démarrage");
        if (std::chrono::steady_clock::now() >= deadline)
            throw officeStartFailure("il ne répond pas");
        std::this_thread::sleep_for(connectionRetry);
    }
    const uno::Reference<bridge::XBridge> bridge =
        bridge::BridgeFactory::create(local)->createBridge("", "urp", pipe, nullptr);
    bridge_.set(bridge, uno::UNO_QUERY_THROW);
    // The watchdog copies bridge_ without further checks, so it starts after bridge_ is set, and
    // before the first request, which already needs its deadline.
    watchdog_ = std::thread([this] { watch(); });
    try {
        context_ = request([&] {
            return uno::Reference<uno::XComponentContext>(
                bridge->getInstance("StarOffice.ComponentContext"), uno::UNO_QUERY_THROW);
        });
    } catch (const uno::Exception&) {
        const bool unanswered = cut();
        // No destructor runs for an object whose constructor throws, and destroying a joinable
        // thread terminates the program, so the watchdog is joined here.
        close();
        throw officeStartFailure(unanswered ? "il ne répond pas"
                                            : "le programme s'est arrêté au démarrage");
    }
}

OfficeConnection::~OfficeConnection() {
    close();
}

void OfficeConnection::close() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        changed_.notify_all();
    }
    // Joined with the mutex released, since the watchdog needs it to see closing_ and leave its
    // loop.
    if (watchdog_.joinable())
        watchdog_.join();
    context_.clear();
    try {
        if (bridge_.is())
            bridge_->dispose();
    } catch (const uno::Exception&) {
        // Gone already.
    }
    bridge_.clear();
}

bool OfficeConnection::cut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

void OfficeConnection::watch() {
    std::unique_lock lock(mutex_);
    while (!closing_) {
        if (!deadline_) {
            changed_.wait(lock);
            continue;
        }
        // Kept to tell whether the deadline is still the same after the wait. If a request armed
        // at second 0 is answered and another starts at second 10, a 30 second deadline moves to
        // 40, and waking at 30 must cut nothing.
        const auto due = *deadline_;
        if (changed_.wait_until(lock, due) != std::cv_status::timeout || !deadline_ ||
            *deadline_ != due)
            continue;
        // Unanswered: the bridge's end releases the request waiting on it.
        cut_ = true;
        // Cleared so that the loop goes back to waiting for a change instead of timing out again
        // at once.
        deadline_.reset();
        const auto bridge = bridge_;
        // Released during dispose, because the request it sets free takes the mutex in its Armed
        // destructor.
        lock.unlock();
        try {
            bridge->dispose();
        } catch (const uno::Exception&) {
        }
        lock.lock();
    }
}

} // namespace spreadsheet
