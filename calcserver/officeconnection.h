#pragma once

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace spreadsheet {

// How long a request to an office may go without an answer: past it the office
// is taken for one that no longer answers (stopped, hung), and the connection
// to it is cut.
inline constexpr std::chrono::seconds officeAnswerDeadline{30};

// A UNO connection to the pipe an office accepts on, whose requests each get
// an answer or fail within a deadline: one that goes unanswered that long cuts
// the connection, and the request (and every later one) then fails with
// css::lang::DisposedException, as with an office that has gone. The office
// itself is left alone.
class OfficeConnection {
public:
    // Connects, trying again until the office answers, `alive` says it has
    // ended, or connectTimeout is up. Throws std::runtime_error with a French
    // message when it does not answer.
    OfficeConnection(const std::string& pipeName, const std::function<bool()>& alive,
                     std::chrono::seconds connectTimeout = std::chrono::seconds(60),
                     std::chrono::seconds answerDeadline = officeAnswerDeadline);
    ~OfficeConnection();
    OfficeConnection(const OfficeConnection&) = delete;
    OfficeConnection& operator=(const OfficeConnection&) = delete;

    // The office's component context, for requests made through request().
    const css::uno::Reference<css::uno::XComponentContext>& context() const { return context_; }

    // Runs the requests to the office that work does within the deadline.
    template <typename Work> decltype(auto) request(Work&& work) {
        const Armed armed(*this);
        return work();
    }

    // Whether a request went unanswered and the connection was cut.
    bool cut() const;

private:
    struct Armed {
        explicit Armed(OfficeConnection& c);
        ~Armed();
        OfficeConnection& connection;
    };
    void watch();
    void close();

    std::chrono::seconds answerDeadline_;
    css::uno::Reference<css::lang::XComponent> bridge_;
    css::uno::Reference<css::uno::XComponentContext> context_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool cut_ = false;
    bool closing_ = false;
    std::thread watchdog_;
};

} // namespace spreadsheet
