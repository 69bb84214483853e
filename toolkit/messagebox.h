#pragma once

#include <QString>

#include <functional>

// Modal message boxes with fixed texts, as the program asks and tells the user.
enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Stop };
enum class MessageResult { Ok, Cancel };

struct MessageBoxRequest {
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

// Shows the box and runs its modal loop; closing it other than by OK is Cancel.
MessageResult showMessageBox(const MessageBoxRequest& request);

// Tests answer the boxes here instead of a person. An empty hook restores the
// real boxes. Returns the hook it replaces.
using MessageBoxHook = std::function<MessageResult(const MessageBoxRequest&)>;
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);
