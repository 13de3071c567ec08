#pragma once

#include "seam_guard.h"
#include "widgets/widgets_seams.h"

#include <QList>
#include <QUrl>

// Records what goes to the desktop instead of opening it, while alive.
class OpenedUrls final
{
public:
    QList<QUrl> urls;

private:
    SeamGuard<&TMisc::setOpenerForTesting> m_guard{[this](const QUrl& url) { urls.append(url); }};
};
