#include "stock/alert_settings.h"

#include "access/access_error.h"
#include "access/ini_file.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "stock/stock_texts.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace {

const QString kLeadSection = QStringLiteral("Anticipo");
const QString kMarkdownSection = QStringLiteral("Ribassi");
const QString kOtherCategories = QStringLiteral("*");
const QString kTierPrefix = QStringLiteral("Giorni");
constexpr int kMaxPercent = 100;

// A whole number of ASCII digits from 0 to `max`, or nothing.
std::optional<int> numberUpTo(const QString& text, int max)
{
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}

bool encoded(char byte)
{
    const auto u = static_cast<unsigned char>(byte);
    return u < 0x20 || u == 0x7F || QByteArrayView("%=;#[]*").contains(byte);
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

void readLeadDays(const QByteArray& text, AlertSettings& settings)
{
    const QList<ini::Entry> entries = ini::entries(text, kLeadSection);
    // The other categories' days first: a bad category value falls back to them.
    for (const ini::Entry& entry : entries) {
        if (entry.key != kOtherCategories)
            continue;
        if (const std::optional<int> days = numberUpTo(entry.value, kMaxLeadDays))
            settings.defaultLeadDays = *days;
        else
            settings.warnings
                << kAvvisoAnticipoPredefinito.arg(entry.value).arg(settings.defaultLeadDays);
        break;
    }
    for (const ini::Entry& entry : entries) {
        if (entry.key == kOtherCategories)
            continue;
        const QString category = trimText(decodeSettingsKey(entry.key));
        if (category.isEmpty() || settings.leadDays.contains(category))
            continue; // the first of a name holds, as for any INI key
        if (const std::optional<int> days = numberUpTo(entry.value, kMaxLeadDays))
            settings.leadDays.insert(category, *days);
        else
            settings.warnings << kAvvisoAnticipoNonValido.arg(category, entry.value)
                                     .arg(settings.defaultLeadDays);
    }
}

void readMarkdowns(const QByteArray& text, AlertSettings& settings)
{
    if (!ini::hasSection(text, kMarkdownSection))
        return; // the defaults
    settings.markdowns.clear();
    for (const ini::Entry& entry : ini::entries(text, kMarkdownSection)) {
        const bool tier = upperAZ(entry.key).startsWith(upperAZ(kTierPrefix));
        const std::optional<int> days =
            tier ? numberUpTo(entry.key.mid(kTierPrefix.size()), kMaxLeadDays) : std::nullopt;
        const std::optional<int> percent = numberUpTo(entry.value, kMaxPercent);
        const bool known =
            days && std::any_of(settings.markdowns.cbegin(), settings.markdowns.cend(),
                                [&](const Markdown& m) { return m.daysLeft == *days; });
        if (!days || !percent) {
            settings.warnings << kAvvisoRibassoNonValido.arg(entry.key, entry.value);
            continue;
        }
        if (!known)
            settings.markdowns.append({*days, *percent});
    }
    std::sort(settings.markdowns.begin(), settings.markdowns.end(),
              [](const Markdown& a, const Markdown& b) { return a.daysLeft > b.daysLeft; });
}

void refuse(const QString& what)
{
    throw AccessError("settings not written: " + what.toStdString());
}

} // namespace

QString settingsPath()
{
    return programFile(kSettingsFileName);
}

QString categoryKey(const QString& category)
{
    return upperAZ(trimText(category));
}

QHash<QString, int> leadDaysByKey(const AlertSettings& settings)
{
    QHash<QString, int> byKey;
    for (auto it = settings.leadDays.cbegin(); it != settings.leadDays.cend(); ++it) {
        const QString key = categoryKey(it.key());
        byKey.insert(key, std::max(it.value(), byKey.value(key, it.value())));
    }
    return byKey;
}

int AlertSettings::leadDaysFor(const QString& category) const
{
    return leadDaysByKey(*this).value(categoryKey(category), defaultLeadDays);
}

std::optional<int> AlertSettings::markdownFor(int daysLeft) const
{
    const Markdown* best = nullptr;
    for (const Markdown& tier : markdowns) {
        if (daysLeft <= tier.daysLeft && (!best || tier.daysLeft < best->daysLeft))
            best = &tier;
    }
    if (!best)
        return std::nullopt;
    return best->percent;
}

QString encodeSettingsKey(const QString& text)
{
    QByteArray key;
    for (const char byte : text.toUtf8()) {
        if (encoded(byte))
            key += '%' + QByteArray::number(static_cast<unsigned char>(byte), 16)
                             .toUpper()
                             .rightJustified(2, '0');
        else
            key += byte;
    }
    return QString::fromUtf8(key);
}

QString decodeSettingsKey(const QString& key)
{
    const QByteArray bytes = key.toUtf8();
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = i + 2 < bytes.size() ? hexValue(char16_t(bytes.at(i + 1))) : -1;
        const int low = i + 2 < bytes.size() ? hexValue(char16_t(bytes.at(i + 2))) : -1;
        if (bytes.at(i) == '%' && high >= 0 && low >= 0) {
            text += char(high * 16 + low);
            i += 2;
        } else {
            text += bytes.at(i);
        }
    }
    return QString::fromUtf8(text);
}

AlertSettings readAlertSettings(const QString& path)
{
    AlertSettings settings;
    QByteArray text;
    try {
        text = readIniFile(path);
    } catch (const AccessError&) {
        settings.warnings << kAvvisoImpostazioniIlleggibili.arg(QFileInfo(path).fileName());
        return settings;
    }
    readLeadDays(text, settings);
    readMarkdowns(text, settings);
    return settings;
}

void writeAlertSettings(const AlertSettings& settings, const QString& path)
{
    const auto inRange = [](int value, int max) { return value >= 0 && value <= max; };
    if (!inRange(settings.defaultLeadDays, kMaxLeadDays))
        refuse(QStringLiteral("default lead days %1").arg(settings.defaultLeadDays));
    // By encoded key, in a steady order, so that the same settings write the same file; of
    // two categories that trim alike, the larger days.
    QMap<QString, int> byKey;
    for (auto it = settings.leadDays.cbegin(); it != settings.leadDays.cend(); ++it) {
        const QString category = trimText(it.key());
        if (category.isEmpty() || !inRange(it.value(), kMaxLeadDays))
            refuse(QStringLiteral("lead days %1 of \"%2\"").arg(it.value()).arg(it.key()));
        const QString key = encodeSettingsKey(category);
        byKey.insert(key, std::max(it.value(), byKey.value(key, it.value())));
    }
    QList<ini::Entry> leads{{kOtherCategories, QString::number(settings.defaultLeadDays)}};
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        leads.append({it.key(), QString::number(it.value())});
    QList<Markdown> tiers = settings.markdowns;
    std::stable_sort(tiers.begin(), tiers.end(),
                     [](const Markdown& a, const Markdown& b) { return a.daysLeft > b.daysLeft; });
    QList<ini::Entry> markdowns;
    for (qsizetype i = 0; i < tiers.size(); ++i) {
        const Markdown& tier = tiers.at(i);
        if (!inRange(tier.daysLeft, kMaxLeadDays) || !inRange(tier.percent, kMaxPercent))
            refuse(QStringLiteral("markdown %1% at %2 days").arg(tier.percent).arg(tier.daysLeft));
        if (i > 0 && tiers.at(i - 1).daysLeft == tier.daysLeft)
            continue; // the first of the same days holds, as the read takes it
        markdowns.append(
            {kTierPrefix + QString::number(tier.daysLeft), QString::number(tier.percent)});
    }
    const QByteArray text = readIniFile(path);
    writeIniFile(path, ini::setSection(ini::setSection(text, kLeadSection, leads), kMarkdownSection,
                                       markdowns));
}
