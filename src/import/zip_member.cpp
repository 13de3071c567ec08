#include "import/zip_member.h"

#include "import/sheet_limits.h"

#include <algorithm>

Zip openZip(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        zip_source_free(source);
    zip_error_fini(&error);
    return Zip(zip);
}

ZipMember::ZipMember(zip_t* zip, const QString& name, XmlBudget& budget, qint64 limit,
                     const QString& tooLarge)
    : m_budget(budget), m_limit(limit), m_tooLarge(tooLarge)
{
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_name_locate(zip, utf8.constData(), 0);
    if (index < 0)
        return;
    // A size the zip states beyond a limit is refused at once; a smaller one may be a lie.
    zip_stat_t stat;
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        if (stat.size > zip_uint64_t(m_limit))
            m_refusal = m_tooLarge;
        else if (stat.size > zip_uint64_t(std::max<qint64>(m_budget.left, 0)))
            m_refusal = sheet_refusals::xmlTooLarge();
    }
    if (m_refusal.isEmpty()) {
        m_file = zip_fopen_index(zip, zip_uint64_t(index), 0);
        if (!m_file)
            m_refusal = kUnreadableWorkbook;
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ZipMember::~ZipMember()
{
    if (m_file)
        zip_fclose(m_file);
}

qint64 ZipMember::inflate(char* data, qint64 size)
{
    if (!m_file || !m_refusal.isEmpty())
        return -1;
    // One byte more than the limits leave shows that the member goes beyond them.
    const qint64 room = std::min(m_limit - m_read, m_budget.left);
    const qint64 want = std::min(size, std::max<qint64>(room, 0) + 1);
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(want));
    if (n < 0) {
        m_refusal = kUnreadableWorkbook;
        return -1;
    }
    m_read += n;
    m_budget.left -= n;
    if (m_read > m_limit) {
        m_refusal = m_tooLarge;
        return -1;
    }
    if (m_budget.left < 0) {
        m_refusal = sheet_refusals::xmlTooLarge();
        return -1;
    }
    return n;
}

qint64 ZipMember::readData(char* data, qint64 size)
{
    const qint64 n = inflate(data, size);
    if (n <= 0)
        return -1; // the end of the member, or a reason to stop
    if (!m_guard.feed(data, n)) {
        m_refusal = m_guard.refusal();
        return -1;
    }
    return n;
}

QString ZipMember::finish()
{
    char rest[64 * 1024];
    while (inflate(rest, sizeof rest) > 0) {
    }
    if (m_file) {
        // Closing reports a checksum that does not match.
        if (zip_fclose(m_file) != 0 && m_refusal.isEmpty())
            m_refusal = kUnreadableWorkbook;
        m_file = nullptr;
    }
    return m_refusal;
}
