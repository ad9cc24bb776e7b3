#pragma once

#include <QCoreApplication>
#include <QString>
#include <exception>
#include <new>

namespace clavix {

// The application title, which the error box shows as its caption. It is not the display
// name of the application: on X11 that would be appended to every window title.
inline constexpr char kApplicationTitle[] = "Clavix for Tovan v16+";

// The box's text for an error message: a full stop is appended unless the message is empty or
// already ends in a full stop or a character whose code is lower (a blank, "!", ")", ...).
QString errorBoxText(const QString& message);

// An error's message as shown: texts from the POS tables (a folder of the location list, say)
// reach messages in their stored Windows-1252 form, everything else is UTF-8.
QString errorMessageText(const char* message);

// The application's error box: the title as caption, the message, an error icon and one OK
// button. Modal; returns when the user closes it.
void showErrorBox(const QString& message);

// Runs an event handler. An error that leaves it ends the handler, is shown in the error box,
// and the event loop goes on. Every handler runs through here, so that no error unwinds
// through the toolkit's own frames, which are not built to pass exceptions on. Running out of
// memory is told in the user's words, never as the library's text.
template <typename Handler>
void runHandler(Handler&& handler) {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        showErrorBox(
            QCoreApplication::translate("clavix::ErrorBox",
                                        "The command could not be finished: there is not enough "
                                        "memory for it"));
    } catch (const std::exception& error) {
        showErrorBox(errorMessageText(error.what()));
    }
}

}  // namespace clavix
