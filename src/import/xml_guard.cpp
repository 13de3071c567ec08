#include "import/xml_guard.h"

#include "import/sheet_limits.h"

#include <cstring>

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What may follow "<!": a comment ("<!--") or a CDATA section ("<![CDATA[").
constexpr char kComment[] = "--";
constexpr char kCData[] = "[CDATA[";

} // namespace

bool XmlGuard::stop(const QString& message)
{
    m_refusal = message;
    return false;
}

bool XmlGuard::feed(const char* data, qint64 size)
{
    if (!m_refusal.isEmpty())
        return false;
    for (qint64 i = 0; i < size; ++i) {
        // Character data and quoted values are passed in one go, up to the byte that ends them.
        const char until = m_state == State::Text ? '<' : m_state == State::Quote ? m_quote : 0;
        if (until != 0) {
            const void* found = std::memchr(data + i, until, std::size_t(size - i));
            const qint64 end = found ? static_cast<const char*>(found) - data : size;
            if (std::memchr(data + i, '\0', std::size_t(end - i)))
                return stop(sheet_refusals::xmlWideEncoding());
            i = end;
            if (i == size)
                break;
        }
        if (!step(data[i]))
            return false;
    }
    return true;
}

bool XmlGuard::tag(char c)
{
    if (c == '"' || c == '\'') {
        m_quote = c;
        m_state = State::Quote;
    } else if (c == '=') {
        if (++m_attributes > sheet_limits::kXmlAttributes)
            return stop(sheet_refusals::xmlTooManyAttributes());
        // "xmlns" or "xmlns:prefix" declares a namespace for the element and those inside it.
        const bool declares = m_nameSize >= 5 && std::memcmp(m_name.data(), "xmlns", 5) == 0 &&
                              (m_nameSize == 5 || m_name[5] == ':');
        if (declares) {
            ++m_declared;
            if (++m_inScope > sheet_limits::kXmlNamespaces)
                return stop(sheet_refusals::xmlTooManyNamespaces());
        }
        m_nameSize = 0;
    } else if (c == '>') {
        if (m_endTag || m_last == '/') {
            // The element ends, and so do its namespaces.
            const int declared = m_endTag ? m_declaredAt[std::size_t(m_depth)] : m_declared;
            m_inScope -= declared;
            m_declaredAt[std::size_t(m_depth)] = 0;
            if (m_depth > 0)
                --m_depth;
        } else {
            m_declaredAt[std::size_t(m_depth)] = quint8(m_declared);
        }
        m_state = State::Text;
    } else if (blank(c)) {
        m_nameEnded = true;
    } else {
        if (m_nameEnded)
            m_nameSize = 0;
        m_nameEnded = false;
        if (m_nameSize < int(m_name.size()))
            m_name[std::size_t(m_nameSize)] = c;
        ++m_nameSize;
        m_last = c;
    }
    return true;
}

bool XmlGuard::step(char c)
{
    // Markup in UTF-16 or UTF-32 has a zero byte beside each character; UTF-8 and the other
    // encodings the reader takes have none.
    if (c == '\0')
        return stop(sheet_refusals::xmlWideEncoding());
    switch (m_state) {
    case State::Text:
        if (c == '<')
            m_state = State::Open;
        return true;
    case State::Open:
        if (c == '?') {
            m_state = State::Instruction;
            m_last = 0;
        } else if (c == '!') {
            m_state = State::Declaration;
            m_matched = 0;
        } else {
            m_endTag = c == '/';
            m_attributes = 0;
            m_declared = 0;
            m_name[0] = c; // the element's name
            m_nameSize = 1;
            m_nameEnded = false;
            m_last = c;
            m_state = State::Tag;
            if (!m_endTag && ++m_depth > sheet_limits::kXmlDepth)
                return stop(sheet_refusals::xmlTooDeep());
        }
        return true;
    case State::Declaration:
        // "<!--" opens a comment and "<![CDATA[" a CDATA section; any other "<!" declares.
        if (m_matched == 0)
            m_expect = c == '-' ? kComment : c == '[' ? kCData : nullptr;
        if (!m_expect || c != m_expect[m_matched])
            return stop(sheet_refusals::xmlDeclaration());
        if (m_expect[++m_matched] == '\0') {
            m_state = m_expect == kComment ? State::Comment : State::CData;
            m_matched = 0;
        }
        return true;
    case State::Tag:
        return tag(c);
    case State::Quote:
        if (c == m_quote) {
            m_state = State::Tag;
            m_last = c;
            m_nameEnded = true;
        }
        return true;
    case State::Comment:
    case State::CData: {
        // A comment ends at "-->", a CDATA section at "]]>".
        const char closing = m_state == State::Comment ? '-' : ']';
        if (c == '>' && m_matched >= 2)
            m_state = State::Text;
        m_matched = c == closing ? m_matched + 1 : 0;
        return true;
    }
    case State::Instruction:
        if (c == '>' && m_last == '?')
            m_state = State::Text;
        m_last = c;
        return true;
    }
    return true;
}
