#include "import/import_plan.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/codec.h"
#include "archive/record_blocks.h"
#include "codes/check_digit.h"
#include "common/text.h"
#include "import/plan_texts.h"
#include "stock/stock_actions.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

using namespace plan_texts;

namespace {

constexpr int kCodeField = 0; // Field::Codice is the first of kImportFields
static_assert(kImportFields[kCodeField] == Field::Codice);
constexpr int kExpiryField = 14;
static_assert(kImportFields[kExpiryField] == Field::DataSca);

// A card's field as stored, from its record's bytes.
QString recordField(const char* record, Field field)
{
    const FieldLayout layout = layoutOf(field);
    return LoadText(QByteArrayView(record + layout.offset, layout.width + 1));
}

TSchedaProdotto recordCard(const char* record)
{
    TSchedaProdotto card;
    std::memcpy(card.bytes.data(), record, card.bytes.size());
    return card;
}

// Rows with no text at all are not products.
bool isBlankRow(const QStringList& row)
{
    return std::all_of(row.begin(), row.end(), [](const QString& cell) {
        return std::all_of(cell.begin(), cell.end(), [](QChar c) { return c.unicode() <= 32; });
    });
}

// New cards are appended this many at a time: one lock and one sync each.
constexpr int kAppendBatch = 1000;

} // namespace

int findHeaderRow(const Sheet& sheet)
{
    int best = -1;
    int bestNamed = 0;
    int firstFilled = -1;
    const int rows = int(std::min<qsizetype>(sheet.size(), ImportPlan::kHeaderSearchRows));
    for (int r = 0; r < rows; ++r) {
        QList<Field> named;
        for (const QString& cell : sheet.at(r)) {
            const std::optional<Field> field = fieldOfHeader(cell);
            if (field && !named.contains(*field))
                named.append(*field);
        }
        if (firstFilled < 0 && !isBlankRow(sheet.at(r)))
            firstFilled = r;
        if (named.size() > bestNamed) {
            best = r;
            bestNamed = int(named.size());
        }
    }
    return best >= 0 ? best : std::max(firstFilled, 0);
}

ImportPlan::ImportPlan(Sheet sheet, ArchiveCodes existing)
    : m_sheet(std::move(sheet)), m_existing(std::move(existing))
{
    setHeaderRow(findHeaderRow(m_sheet));
}

void ImportPlan::setHeaderRow(int row)
{
    m_headerRow = std::clamp(row, 0, std::max(0, int(m_sheet.size()) - 1));
    m_header = m_sheet.value(m_headerRow);
    m_lines.clear();
    for (int r = m_headerRow + 1; r < m_sheet.size(); ++r) {
        if (!isBlankRow(m_sheet.at(r)))
            m_lines.append(r);
    }
    m_mapping = matchColumns(m_header);
    computeValues();
}

void ImportPlan::setMapping(const ColumnMapping& mapping)
{
    m_mapping = mapping;
    while (m_mapping.size() < m_header.size())
        m_mapping.append(std::nullopt);
    computeValues();
}

void ImportPlan::setColumnField(int column, std::optional<Field> field)
{
    ColumnMapping mapping = m_mapping;
    if (field) {
        for (auto& f : mapping) {
            if (f == field)
                f.reset();
        }
    }
    if (column >= 0 && column < mapping.size())
        mapping[column] = field;
    setMapping(mapping);
}

void ImportPlan::setExistingCodes(ArchiveCodes codes)
{
    m_existing = std::move(codes);
    computeOutcomes();
}

void ImportPlan::setMode(Mode mode)
{
    m_mode = mode;
    computeOutcomes();
}

void ImportPlan::computeValues()
{
    m_mapped.fill(false);
    m_slots = 0;
    std::array<int, kImportFields.size()> columns;
    for (int f = 0; f < kFields; ++f) {
        columns[f] = columnOfField(m_mapping, kImportFields[f]);
        m_mapped[f] = columns[f] >= 0;
        m_slot[f] = m_mapped[f] ? m_slots++ : -1;
    }
    const int rows = rowCount();
    m_values = QList<QString>(qsizetype(rows) * m_slots);
    m_errors.clear();
    m_rowErrors = QList<bool>(rows, false);
    for (int r = 0; r < rows; ++r) {
        const QStringList& row = cells(r);
        for (int f = 0; f < kFields; ++f) {
            if (!m_mapped[f])
                continue;
            const int c = columns[f];
            CellValue v = importValue(kImportFields[f], c < row.size() ? row.at(c) : QString());
            m_values[valueAt(r, f)] = std::move(v.text);
            if (!v.error.isEmpty()) {
                m_errors.insert(at(r, f), v.error);
                m_rowErrors[r] = true;
            }
        }
    }
    computeOutcomes();
}

QString ImportPlan::expiry(int row) const
{
    return m_mapped[kExpiryField] ? m_values.at(valueAt(row, kExpiryField)) : QString();
}

// The card each row updates (-1 for none), with the outcomes of the rows that match no single
// card: new, ambiguous (and why) or left out.
void ImportPlan::matchRows(QList<int>& cardOf)
{
    const int rows = rowCount();
    // How many usable rows give each code, and each code with expiry: a code the sheet repeats
    // is told apart by its expiry, as the lots of one product are.
    QHash<QString, int> codeRows;
    QHash<std::pair<QString, QString>, int> keyRows;
    if (m_mode == Mode::UpdateByCode) {
        for (int r = 0; r < rows; ++r) {
            if (!m_rowErrors.at(r) && !code(r).isEmpty()) {
                ++codeRows[code(r)];
                ++keyRows[{code(r), expiry(r)}];
            }
        }
    }
    std::optional<ArchiveReader> reader;
    for (int r = 0; r < rows; ++r) {
        if (m_rowErrors.at(r))
            continue;
        if (m_mode == Mode::AlwaysAdd) {
            m_outcomes[r] = Outcome::New;
            continue;
        }
        const QString rowCode = code(r);
        // No code, no key: a new card, which its missing code then leaves out.
        if (rowCode.isEmpty()) {
            m_outcomes[r] = Outcome::New;
            continue;
        }
        const auto lots = m_existing.lots.constFind(rowCode);
        const int first = m_existing.first.value(rowCode, -1);
        const bool shared = lots != m_existing.lots.constEnd();
        const bool repeated = codeRows.value(rowCode) > 1;
        if (!shared && !repeated) {
            cardOf[r] = first;
            m_outcomes[r] = first >= 0 ? Outcome::Update : Outcome::New;
            continue;
        }
        const QString rowExpiry = expiry(r);
        if (rowExpiry.isEmpty()) {
            m_outcomes[r] = Outcome::Ambiguous;
            m_reasons.insert(
                r, (shared ? kReasonLotsWithoutExpiry : kReasonRepeatedWithoutExpiry).arg(rowCode));
            continue;
        }
        if (keyRows.value({rowCode, rowExpiry}) > 1) {
            m_outcomes[r] = Outcome::Ambiguous;
            m_reasons.insert(r, kReasonRepeatedKey.arg(rowCode, rowExpiry));
            continue;
        }
        // The archive's cards of the code with the row's expiry.
        QList<int> matching;
        if (shared) {
            for (const auto& [index, cardExpiry] : *lots) {
                if (cardExpiry == rowExpiry)
                    matching.append(index);
            }
        } else if (first >= 0 && !m_existing.archivePath.isEmpty()) {
            if (!reader)
                reader = ArchiveReader::open(m_existing.archivePath);
            std::vector<char> record(TSchedaProdotto::Size);
            if (reader && reader->readBlock(first, 1, record.data()) == 1 &&
                trimText(recordField(record.data(), Field::DataSca)) == rowExpiry)
                matching.append(first);
        }
        if (matching.size() > 1) {
            m_outcomes[r] = Outcome::Ambiguous;
            m_reasons.insert(r, kReasonSameLots.arg(matching.size()).arg(rowCode, rowExpiry));
            continue;
        }
        cardOf[r] = matching.value(0, -1);
        m_outcomes[r] = matching.isEmpty() ? Outcome::New : Outcome::Update;
    }
}

// Marks the updates that change nothing of their card as unchanged, and keeps the old value of
// each field that does change; without the archive every update counts as a change.
void ImportPlan::compareWithCards(const QList<int>& cardOf)
{
    QList<int> rows;
    for (int r = 0; r < rowCount(); ++r) {
        if (m_outcomes.at(r) == Outcome::Update) {
            m_changed[r] = ~quint32(0);
            rows.append(r);
        }
    }
    if (rows.isEmpty() || m_existing.archivePath.isEmpty())
        return;
    std::optional<ArchiveReader> reader = ArchiveReader::open(m_existing.archivePath);
    if (!reader)
        return;
    // In the order of the cards: the reads go forward through the file.
    std::sort(rows.begin(), rows.end(), [&](int a, int b) { return cardOf.at(a) < cardOf.at(b); });
    const int count = reader->CardCount();
    std::vector<char> record(TSchedaProdotto::Size);
    for (int r : rows) {
        const int index = cardOf.at(r);
        if (index >= count || reader->readBlock(index, 1, record.data()) != 1)
            continue;
        const TSchedaProdotto card = recordCard(record.data());
        TSchedaProdotto updated = card;
        fillCard(r, updated, false);
        quint32 changed = 0;
        for (int f = 0; f < kFields; ++f) {
            const QString before = card.field(kImportFields[f]);
            if (m_mapped[f] && updated.field(kImportFields[f]) != before) {
                changed |= quint32(1) << f;
                m_oldValues.insert(at(r, f), before);
            }
        }
        m_changed[r] = changed;
        if (changed == 0)
            m_outcomes[r] = Outcome::Unchanged;
    }
}

void ImportPlan::computeOutcomes()
{
    const int rows = rowCount();
    m_outcomes = QList<Outcome>(rows, Outcome::Skipped);
    m_cardOf = QList<int>(rows, -1);
    m_changed = QList<quint32>(rows, 0);
    m_oldValues.clear();
    m_reasons.clear();
    m_counts = {};
    // The required fields the sheet has no column for: every new card would miss them.
    m_newCardsComplete = true;
    for (int f = 0; f < kFields; ++f)
        m_newCardsComplete &= m_mapped[f] || missingValue(kImportFields[f]).error.isEmpty();

    try {
        matchRows(m_cardOf);
        for (int r = 0; r < rows; ++r) {
            if (m_outcomes.at(r) == Outcome::New && !m_newCardsComplete)
                m_outcomes[r] = Outcome::Skipped;
        }
        compareWithCards(m_cardOf);
    } catch (const ArchiveError& error) {
        // The archive could not be read again: the rows stay as matched by their codes, and
        // every update counts as a change.
        qWarning("Comparing an import with the archive failed: %s", error.what());
    }
    for (Outcome outcome : std::as_const(m_outcomes)) {
        switch (outcome) {
        case Outcome::New:
            ++m_counts.added;
            break;
        case Outcome::Update:
            ++m_counts.updated;
            break;
        case Outcome::Unchanged:
            ++m_counts.unchanged;
            break;
        case Outcome::Ambiguous:
            ++m_counts.ambiguous;
            break;
        case Outcome::Skipped:
            ++m_counts.skipped;
            break;
        }
    }
}

QString ImportPlan::value(int row, int field) const
{
    if (m_mapped[field])
        return m_values.at(valueAt(row, field));
    return kept(row, field) ? QString() : missingValue(kImportFields[field]).text;
}

bool ImportPlan::kept(int row, int field) const
{
    const Outcome outcome = m_outcomes.at(row);
    return !m_mapped[field] && (outcome == Outcome::Update || outcome == Outcome::Unchanged);
}

bool ImportPlan::changes(int row, int field) const
{
    return m_outcomes.at(row) == Outcome::Update && m_mapped[field] &&
           (m_changed.at(row) & (quint32(1) << field)) != 0;
}

QString ImportPlan::error(int row, int field) const
{
    if (m_mapped[field])
        return m_errors.value(at(row, field));
    const Outcome outcome = m_outcomes.at(row);
    if (outcome == Outcome::Update || outcome == Outcome::Unchanged)
        return {};
    // An error of a column the sheet lacks shows on the rows that would be new cards.
    const bool wouldBeNew = outcome == Outcome::New ||
                            (m_mode == Mode::AlwaysAdd || !m_existing.first.contains(code(row)));
    return wouldBeNew ? missingValue(kImportFields[field]).error : QString();
}

QString ImportPlan::reason(int row) const
{
    if (m_outcomes.at(row) == Outcome::Ambiguous)
        return m_reasons.value(row);
    if (m_outcomes.at(row) != Outcome::Skipped)
        return {};
    QStringList causes;
    for (int f = 0; f < kFields; ++f) {
        const QString cause = error(row, f);
        if (!cause.isEmpty())
            causes << kReasonInvalid.arg(fieldTitle(kImportFields[f]), cause);
    }
    return causes.join(QStringLiteral("; "));
}

QString ImportPlan::countsText() const
{
    return kTextConteggi.arg(m_counts.added)
        .arg(m_counts.updated)
        .arg(m_counts.unchanged)
        .arg(m_counts.ambiguous)
        .arg(m_counts.skipped);
}

QList<ImportPlan::Hint> ImportPlan::hints() const
{
    QList<Hint> found;
    for (int c = 0; c < m_header.size(); ++c) {
        if (c < m_mapping.size() && m_mapping.at(c))
            continue;
        const std::optional<Field> field = fieldHeaderRecalls(m_header.at(c));
        if (field && columnOfField(m_mapping, *field) < 0)
            found.append({c, *field});
    }
    return found;
}

QString ImportPlan::code(int row) const
{
    return m_mapped[kCodeField] ? m_values.at(valueAt(row, kCodeField)) : QString();
}

QString ImportPlan::codeWarning(int row) const
{
    return checkDigitProblem(code(row));
}

QList<std::pair<int, int>> ImportPlan::updates() const
{
    QList<std::pair<int, int>> result;
    for (int r = 0; r < rowCount(); ++r) {
        if (m_outcomes.at(r) == Outcome::Update)
            result.append({m_cardOf.at(r), r});
    }
    return result;
}

QList<int> ImportPlan::additions() const
{
    QList<int> rows;
    for (int r = 0; r < rowCount(); ++r) {
        if (m_outcomes.at(r) == Outcome::New)
            rows.append(r);
    }
    return rows;
}

void ImportPlan::fillCard(int row, TSchedaProdotto& card, bool newCard) const
{
    for (int f = 0; f < kFields; ++f) {
        if (m_mapped[f])
            card.setField(kImportFields[f], m_values.at(valueAt(row, f)));
        else if (newCard)
            card.setField(kImportFields[f], missingValue(kImportFields[f]).text);
    }
}

ArchiveCodes archiveCodes(const QString& archivePath)
{
    ArchiveCodes codes;
    codes.archivePath = archivePath;
    std::optional<ArchiveReader> reader = ArchiveReader::open(archivePath);
    if (!reader)
        return codes;
    const FieldLayout code = layoutOf(Field::Codice);
    const int count = reader->CardCount();
    codes.first.reserve(count);
    const ScanEnd end = forEachRecordBlock(*reader, 0, count, [&](const char* record, int number) {
        const QString text =
            trimText(LoadText(QByteArrayView(record + code.offset, code.width + 1)));
        if (text.isEmpty())
            return true;
        const auto first = codes.first.constFind(text);
        if (first == codes.first.constEnd()) {
            codes.first.insert(text, number - 1);
            return true;
        }
        // A second card of the code: the code's lots, the first card's expiry read below.
        QList<std::pair<int, QString>>& lots = codes.lots[text];
        if (lots.isEmpty())
            lots.append({first.value(), QString()});
        lots.append({number - 1, trimText(recordField(record, Field::DataSca))});
        return true;
    });
    if (end.archiveFailed)
        throw ArchiveError(end.error.toStdString(), end.problem);
    std::vector<char> record(TSchedaProdotto::Size);
    for (auto& lots : codes.lots) {
        if (reader->readBlock(lots.first().first, 1, record.data()) == 1)
            lots.first().second = trimText(recordField(record.data(), Field::DataSca));
    }
    return codes;
}

namespace {

// Updates are rewritten in batches, each one durable step (one lock, one journal, a few syncs).
// The first batches are small, each twice the last up to kUpdateBatch, so that the progress step
// hears soon after the start and a stop asked early writes little.
constexpr qsizetype kUpdateBatch = 500;

// The updated cards of updates [first, end), read under the batch's lock. Another instance may
// have changed a card since the preview: a card that no longer has the code is left alone and its
// row becomes a new card; a card that the row no longer changes is not written. A card whose
// stock the row changes gets its Importazione line in the movement journal, in the same step.
ArchiveBatch updateBatch(const ImportPlan& plan, const QList<std::pair<int, int>>& updates,
                         qsizetype first, qsizetype end, const LockedArchive& archive,
                         QList<int>& additions, ImportResult& result, const QString& journal)
{
    ArchiveBatch batch;
    QList<Movement> movements;
    for (qsizetype u = first; u < end; ++u) {
        const auto& [index, row] = updates.at(u);
        TSchedaProdotto card =
            index < archive.CardCount() ? archive.ReadCard(index) : TSchedaProdotto{};
        if (trimText(card.field(Field::Codice)) != plan.code(row)) {
            if (plan.newCardsComplete())
                additions.append(row);
            continue;
        }
        const TSchedaProdotto before = card;
        plan.fillCard(row, card, false);
        if (card.bytes == before.bytes) {
            --result.total;
            continue;
        }
        batch.rewrites.push_back({index, card});
        if (const qint64 change = stockOf(card) - stockOf(before); change != 0)
            movements.append(movementOn(card, index + 1, MovementReason::Importazione, change));
    }
    addMovementLines(batch, journal, movements);
    return batch;
}

// Writes the updates; false when the progress step asked to stop.
bool writeUpdates(const ImportPlan& plan, const QList<std::pair<int, int>>& updates,
                  Archive& archive, QList<int>& additions, ImportResult& result, WritePacer& pacer,
                  const ProgressStep& progress, const QString& journal)
{
    qsizetype size = 1;
    for (qsizetype first = 0; first < updates.size();
         first += size, size = std::min(2 * size, kUpdateBatch)) {
        const qsizetype end = std::min(updates.size(), first + size);
        int written = 0;
        archive.WriteBatch([&](const LockedArchive& locked) {
            ArchiveBatch batch =
                updateBatch(plan, updates, first, end, locked, additions, result, journal);
            written = int(batch.rewrites.size());
            return batch;
        });
        if (written == 0)
            continue;
        result.written += written;
        pacer.betweenWrites();
        if (progress && !progress(result.written, result.total))
            return false;
    }
    return true;
}

} // namespace

ImportResult runImport(const ImportPlan& plan, const QString& archivePath, const BackupStep& backup,
                       const ProgressStep& progress)
{
    ImportResult result;
    const QList<std::pair<int, int>> updates = plan.updates();
    QList<int> additions = plan.additions();
    result.total = int(updates.size() + additions.size());
    if (result.total == 0)
        return result;
    if (backup && !backup()) {
        result.backupFailed = true;
        return result;
    }
    std::optional<Archive> archive;
    WritePacer pacer;    // another instance saving meanwhile gets its turn
    int batchStart = -1; // the cards in the archive before the batch being appended
    try {
        archive.emplace(Archive::OpenArchive(archivePath));
        result.cancelled = !writeUpdates(plan, updates, *archive, additions, result, pacer,
                                         progress, movementsPathFor(archivePath));
        std::vector<TSchedaProdotto> batch;
        batch.reserve(kAppendBatch);
        for (qsizetype i = 0; i < additions.size() && !result.cancelled; i += kAppendBatch) {
            batch.clear();
            for (qsizetype j = i; j < std::min(additions.size(), i + kAppendBatch); ++j) {
                TSchedaProdotto card; // no attachments
                plan.fillCard(additions.at(j), card, true);
                batch.push_back(card);
            }
            batchStart = archive->CardCount();
            archive->AppendCards(batch.data(), int(batch.size()));
            batchStart = -1;
            result.written += int(batch.size());
            pacer.betweenWrites();
            if (progress && !progress(result.written, result.total)) {
                result.cancelled = true;
                break;
            }
        }
        archive->CloseArchive();
    } catch (const ArchiveError& error) {
        result.failed = true;
        result.detail = QString::fromStdString(error.what());
        result.problem = error.problem();
        // A batch cut short may have left some of its cards whole: they count as imported.
        if (archive && batchStart >= 0) {
            try {
                result.written += std::max(0, archive->CardCount() - batchStart);
            } catch (const ArchiveError&) {
            }
        }
    }
    return result;
}
