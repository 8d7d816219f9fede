/*
 * Converts between QString and code page 932 through a pair of iconv descriptors opened once per
 * thread. Input that is all ASCII skips iconv on either side. decodeImpl replaces each bad
 * sequence with U+FFFD and reports it to a callback, which decode ignores and isValid uses to find
 * the first bad offset. encodeImpl fails at the first character that cannot be held and reports
 * its UTF-16 index; 未対応文字検査 turns that index into the character and its code point, and 表示幅
 * measures width from encoded byte lengths.
 */
#include "Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace cp932 {
namespace {

// iconv descriptors are costly to open; each thread keeps its own pair.
class Converter {
  public:
    Converter() {
        toUnicode_ = iconv_open("UTF-16LE", "CP932");
        fromUnicode_ = iconv_open("CP932", "UTF-16LE");
        if (toUnicode_ == reinterpret_cast<iconv_t>(-1) ||
            fromUnicode_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv has no CP932 converter");
    }
    ~Converter() {
        iconv_close(toUnicode_);
        iconv_close(fromUnicode_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t toUnicode() {
        // Calling iconv with null arguments resets the descriptor's shift state, so a conversion
        // that failed earlier on this thread leaves nothing behind for the next one.
        iconv(toUnicode_, nullptr, nullptr, nullptr, nullptr);
        return toUnicode_;
    }
    iconv_t fromUnicode() {
        iconv(fromUnicode_, nullptr, nullptr, nullptr, nullptr);
        return fromUnicode_;
    }

  private:
    iconv_t toUnicode_;
    iconv_t fromUnicode_;
};

Converter& converter() {
    // A thread's first conversion opens its pair, and throws there if iconv has no CP932
    // converter.
    thread_local Converter c;
    return c;
}

bool allAscii(QByteArrayView bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Length of the bad sequence at p: a lead byte with a possible trail byte is
// taken as one unassigned double-byte code, anything else as one byte.
qsizetype badLength(const unsigned char* p, qsizetype left) {
    if (left >= 2 && isLeadByte(p[0]) && isTrailByte(p[1])) return 2;
    return 1;
}

// Runs the decoder; calls onBad(offset, length) for every bad sequence.
template <class OnBad>
QString decodeImpl(QByteArrayView bytes, OnBad onBad) {
    QString out;
    // Each replacement writes one unit for one or two input bytes, so one unit per input byte is
    // room enough for the whole output.
    out.resize(bytes.size());
    char16_t* const outStart = reinterpret_cast<char16_t*>(out.data());
    char* outPtr = reinterpret_cast<char*>(outStart);
    size_t outLeft = static_cast<size_t>(bytes.size()) * 2;
    const char* const inStart = bytes.data();
    char* inPtr = const_cast<char*>(inStart);
    size_t inLeft = static_cast<size_t>(bytes.size());
    iconv_t cd = converter().toUnicode();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
        // On EILSEQ or EINVAL, inPtr stands at the bad sequence; EINVAL covers an incomplete
        // sequence at the end, such as a lone lead byte, which badLength then counts as one byte.
        if (errno != EILSEQ && errno != EINVAL) break;  // E2BIG cannot happen: one unit a byte
        const auto* p = reinterpret_cast<const unsigned char*>(inPtr);
        const qsizetype n = badLength(p, static_cast<qsizetype>(inLeft));
        onBad(inPtr - inStart, n);
        char16_t repl = 0xFFFD;
        memcpy(outPtr, &repl, 2);
        outPtr += 2;
        outLeft -= 2;
        inPtr += n;
        inLeft -= static_cast<size_t>(n);
        // The state is reset after skipping the bad bytes so that the next call starts clean.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate((reinterpret_cast<char16_t*>(outPtr) - outStart));
    return out;
}

}  // namespace

QString 未対応文字::説明() const {
    return QStringLiteral("%1 (U+%2)")
        .arg(文字)
        .arg(QString::number(static_cast<uint>(符号), 16).toUpper().rightJustified(4, u'0'));
}

QString decode(QByteArrayView bytes) {
    if (allAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());
    return decodeImpl(bytes, [](qsizetype, qsizetype) {});
}

bool isValid(QByteArrayView bytes, qsizetype* badOffset) {
    if (allAscii(bytes)) return true;
    qsizetype first = -1;
    decodeImpl(bytes, [&](qsizetype at, qsizetype) {
        if (first < 0) first = at;
    });
    // badOffset is written only when a bad sequence was found.
    if (first >= 0 && badOffset) *badOffset = first;
    return first < 0;
}

namespace {

// Encodes; on failure returns nothing and stores the UTF-16 index of the
// character that stopped it.
std::optional<QByteArray> encodeImpl(QStringView text, qsizetype* failedAt) {
    // iconv drops U+FEFF silently as if it were a byte order mark.
    if (const qsizetype bom = text.indexOf(QChar(0xFEFF)); bom >= 0) {
        // The text before the mark is encoded first, so that an earlier character that cannot be
        // held is the one reported. Example: "a" followed by U+FEFF fails at index 1.
        if (auto before = encodeImpl(text.first(bom), failedAt); !before) return std::nullopt;
        if (failedAt) *failedAt = bom;
        return std::nullopt;
    }
    QByteArray out;
    out.resize(text.size() * 2);
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const char* const inStart = reinterpret_cast<const char*>(text.utf16());
    char* inPtr = const_cast<char*>(inStart);
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    iconv_t cd = converter().fromUnicode();
    if (inLeft > 0 && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        // iconv leaves inPtr at the character it could not convert, so halving the byte distance
        // gives its UTF-16 index.
        if (failedAt) *failedAt = (inPtr - inStart) / 2;
        return std::nullopt;
    }
    out.truncate(outPtr - out.data());
    return out;
}

}  // namespace

std::optional<QByteArray> encode(QStringView text) {
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    // Text below 0x80 is taken one byte per character without going through iconv.
    if (ascii) return text.toLatin1();
    return encodeImpl(text, nullptr);
}

std::optional<未対応文字> 未対応文字検査(QStringView text) {
    qsizetype at = 0;
    if (encodeImpl(text, &at)) return std::nullopt;
    未対応文字 r;
    r.位置 = at;
    const QChar c = text.at(at);
    // A surrogate pair is reported as one character with its full code point and two units of
    // text.
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        r.符号 = QChar::surrogateToUcs4(c, text.at(at + 1));
        r.文字 = text.mid(at, 2).toString();
    } else {
        r.符号 = c.unicode();
        r.文字 = QString(c);
    }
    return r;
}

int 表示幅(QStringView text) {
    // The whole text is encoded when it can be; otherwise each character is measured alone.
    // Example: "a" followed by a character outside code page 932 gives 1 + 2 = 3.
    if (auto bytes = encode(text)) return static_cast<int>(bytes->size());
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            width += 2;
            ++i;
            continue;
        }
        const auto one = encode(text.mid(i, 1));
        // A single character that cannot be encoded counts as two cells.
        width += one ? static_cast<int>(one->size()) : 2;
    }
    return width;
}

}  // namespace cp932
