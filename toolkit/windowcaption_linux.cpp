/*
 * Blanks a window's caption on X11 by writing its name properties through xcb, from a callback
 * given to onEachShow. Without an X11 connection, a one-space Qt title is set instead.
 */
#include "windowcaption.h"

#include "showhook.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    // Blocks until the server answers; xcb leaves freeing the reply to the caller, and a null one
    // yields XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Both names a window manager may show, the old one and the Unicode one.
void writeEmptyName(xcb_connection_t* connection, xcb_window_t window) {
    // Zero elements of 8 bits leave the property present but empty, rather than deleting it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmName, utf8, 8, 0,
                            nullptr);
    }
    // xcb only queues requests, so without this the changes could wait in its buffer.
    xcb_flush(connection);
}
} // namespace

void setEmptyCaption(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        // Wayland and the others take the caption from Qt alone.
        window.setWindowTitle(QStringLiteral(" "));
        return;
    }
    window.setWindowTitle(QString());
    // The id is read when the callback runs, since Qt can recreate the native window.
    onEachShow(window, [&window, connection] {
        writeEmptyName(connection, static_cast<xcb_window_t>(window.internalWinId()));
    });
}
