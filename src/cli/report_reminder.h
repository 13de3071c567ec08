#pragma once

#include "cli/desktop_notice.h"

#include <QDate>
#include <QString>

class QIODevice;

// The daily reminder of avvisi --notifica, once its notice is made: not sent again on a day it
// was sent with the same content, nor after "Domani" that day (said on `err`); else sent, and
// the user's answer followed: the notice's list opened in the window program (the program
// folder's "ostrivel", with --cartella `folder` when one was given), or quiet until tomorrow.
void remind(const DesktopNotice& notice, QDate day, const QString& folder, QIODevice& err,
            const NoticeSender& sendNotice);

// The arguments that start the window program on `list`.
QStringList openListArguments(const QString& list, const QString& folder);
