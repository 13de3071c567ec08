#pragma once

// The expiry alerts' settings, in the settings file "Impostazioni.ini" of the data folder (never
// the password store), beside the archive; a backup holds it. Two sections of it are ours here,
// and every other section and key of the file is kept as it is when they are written:
//
//   [Anticipo]   how many days before its expiry a lot is to be sold first, by category:
//                one key per category, its text trimmed, with the characters an INI name cannot
//                hold written as %XX of their UTF-8 bytes (percent-encoding: the controls, "%",
//                "=", ";", "#", "[", "]" and "*"); the key "*" is every category not listed.
//                Days 0..365. A category not listed gets the "*" days, 7 when there is none.
//   [Ribassi]    the markdowns: "Giorni<N>=<P>" is P percent off when at most N days are left
//                (N 0..365, P 0..100); the tier with the fewest days that still covers the days
//                left wins. Without the section: Giorni7=20, Giorni3=40, Giorni0=60 (20% within
//                7 days, 40% within 3, 60% on the last day). An empty section: no markdowns.
//
// Categories compare as the expiry lists compare them: trimmed, letters a-z folded.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString kSettingsFileName = QStringLiteral("Impostazioni.ini");
// The settings file's path in the data folder (beside the archive).
QString settingsPath();

inline constexpr int kMaxLeadDays = 365;

struct Markdown
{
    int daysLeft = 0; // the tier covers a lot with at most this many days left
    int percent = 0;  // off the price
};

struct AlertSettings
{
    QHash<QString, int> leadDays; // by category as typed (trimmed when written)
    int defaultLeadDays = 7;
    QList<Markdown> markdowns = {{7, 20}, {3, 40}, {0, 60}}; // fewest days last
    // Italian, one per thing the read could not use and replaced by its default (a file that
    // cannot be read, a value out of range); empty after a clean read.
    QStringList warnings;

    // The lead days of a category (trimmed, a-z folded; of two keys that fold alike, the larger
    // days); defaultLeadDays for one not listed.
    int leadDaysFor(const QString& category) const;
    // The percent off for a lot with `daysLeft` days left (0: it expires today); nothing when
    // no tier covers it.
    std::optional<int> markdownFor(int daysLeft) const;
};

// A category as the settings compare it: trimmed, letters a-z folded.
QString categoryKey(const QString& category);
// The lead days by categoryKey (for a scan that asks for every card); as leadDaysFor.
QHash<QString, int> leadDaysByKey(const AlertSettings& settings);

// The settings at `path`. A missing file, a missing section or key gives the defaults; a file
// that cannot be read (not a regular file, over kIniFileLimit, a read error) gives the defaults
// and a warning, as does each value that cannot be used (with its own default). Never throws.
AlertSettings readAlertSettings(const QString& path = settingsPath());

// Writes the two sections in one atomic step, synced to disk, every other line of the file
// kept. Throws AccessError when the file cannot be read (as ini_file refuses it) or written,
// or when a value is out of its range (nothing is written then).
void writeAlertSettings(const AlertSettings& settings, const QString& path = settingsPath());

// The percent-encoding of the category keys, and back (a "%" not followed by two hex digits
// stays as it is).
QString encodeSettingsKey(const QString& text);
QString decodeSettingsKey(const QString& key);
