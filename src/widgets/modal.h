#pragma once

#include <QDialog>

// Opens a fresh modal window owned by `owner`, lets `prepare` write into it what it needs
// before it is shown, and destroys it when it closes. Returns the window's result.
template <typename Window, typename Prepare> int openModal(QWidget* owner, Prepare prepare)
{
    Window window(owner);
    prepare(window);
    return window.exec();
}

template <typename Window> int openModal(QWidget* owner)
{
    return openModal<Window>(owner, [](Window&) {});
}
