#pragma once

#include "output/report_model.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

// The printed product card: one A4 portrait page, with or without the card's photo, every
// object at a fixed place. Its texts are those of the card window as it stands.
namespace report {

enum class CardLayout {
    WithPhoto,    // the photo box at the top, the rows below it, no notes box
    WithoutPhoto, // the rows from the top, the notes box below them
};

// The choice word of the print dialogs: "con" is the card with its photo, anything else
// ("senza") the card without.
CardLayout cardLayoutOf(const QString& choice);

inline constexpr int kCardRows = 18;
// Rows 01 to 16 take their value from a text field of the card window.
inline constexpr int kTypedRows = 16;

// The card as the card window shows it: the texts of the fields of rows 01 to 16, as typed,
// and the paid mark.
struct CardValues
{
    std::array<QString, kTypedRows> rows;
    bool paid = false;

    QString& cost() { return rows[1]; }
    const QString& cost() const { return rows[1]; }
    QString& stock() { return rows[3]; }
    const QString& stock() const { return rows[3]; }
};

// The caption of row n (1 to 18), "Recapito telefonico" without a colon.
QString cardRowCaption(int row);

// An empty (after trimming) stock becomes "0" and an empty cost "0,00"; other texts stay.
void applyNumberDefaults(CardValues& values);

// The value line of row 17, "Costo unitario (€ 2,50) x giacenza (3 pezzi) = € 7,5": the
// trimmed cost and stock and their product in the general number form. The stock is read
// first; the text that does not read as a number is returned in `unreadable`.
struct ValueLine
{
    std::optional<QString> text;
    QString unreadable;
};
ValueLine valueLine(const QString& cost, const QString& stock);

// The message that stops printing when a stock or cost text is not a number.
QString unreadableNumberMessage(const QString& text);

// The time as the user's region writes it in its long form (hours, minutes and seconds),
// without the time zone that Qt's long format adds.
QString regionalLongTime(QTime time, const QLocale& locale);

// "Stampa eseguita in data dd/mm/yyyy alle ore <time>".
QString cardFooter(QDate date, const QString& timeText);

// The template as designed, with its design-time texts ("Titolo Scheda", "Campo 1" ...
// "Termine scheda"): every object in one overlay band on the printable area.
Report cardReportTemplate(CardLayout layout);

// The filled report, or (report unset) the text that is not a number. `photo` is an encoded
// picture for the photo box of the with-photo layout. No text is read as an expression.
struct CardReport
{
    std::optional<Report> report;
    QString unreadable;
};
CardReport buildCardReport(CardLayout layout, const CardValues& values, const QByteArray& photo,
                           const QString& footer);

} // namespace report
