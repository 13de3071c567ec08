/*
 * Turns a command text into a URL and passes it to the installed opener, or else to the desktop.
 */
#include "widgets/shell_open.h"

#include "widgets/widgets_seams.h"

#include <QDesktopServices>
#include <QUrl>

namespace TMisc {

namespace {
std::function<void(const QUrl&)>& opener()
{
    static std::function<void(const QUrl&)> f;
    return f;
}
} // namespace

QUrl targetOf(const QString& sCommand)
{
    QString target = sCommand;
    // The size check keeps a lone quote, which both starts and ends the text, from being taken for
    // a pair.
    if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) &&
        target.endsWith(QLatin1Char('"')))
        target = target.mid(1, target.size() - 2);
    const QUrl url(target, QUrl::TolerantMode);
    // A scheme of one letter is a drive letter, not a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    // Plain paths, with an empty scheme, and drive paths such as C:\a.pdf end here as file URLs.
    return QUrl::fromLocalFile(target);
}

void Open(const QString& sCommand)
{
    const QUrl url = targetOf(sCommand);
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setOpenerForTesting(std::function<void(const QUrl&)> f)
{
    opener() = std::move(f);
}

} // namespace TMisc
