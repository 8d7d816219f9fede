/*
 * Base64 encoding and decoding over a small bit buffer, plus wrappers that first turn text into
 * code page 932 or UTF-16LE bytes and, when decoding, can turn the bytes back into code page 932
 * text.
 */
#include "CBase64.h"

#include "Cp932.h"

namespace {
constexpr char16_t kAlphabet[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int indexOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') return u - u'A';
    if (u >= u'a' && u <= u'z') return u - u'a' + 26;
    if (u >= u'0' && u <= u'9') return u - u'0' + 52;
    if (u == u'+') return 62;
    if (u == u'/') return 63;
    return -1;
}
}  // namespace

QString CBase64::符号化(const QByteArray& bytes, bool vbln24) {
    QString out;
    out.reserve(bytes.size() * 4 / 3 + 4);
    quint32 buffer = 0;
    int count = 0;
    for (char ch : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(ch);
        count += 8;
        // Whenever six or more bits are pending, the top six pick a character, and the mask keeps
        // only the leftover bits. Example: the byte 0x4D gives 010011 = 19, "T", then its two
        // leftover bits 01 are shifted to 010000 = 16, "Q".
        while (count >= 6) {
            out += QChar(kAlphabet[(buffer >> (count - 6)) & 0x3F]);
            count -= 6;
        }
        buffer &= (1u << count) - 1;
    }
    if (count > 0) out += QChar(kAlphabet[(buffer << (6 - count)) & 0x3F]);
    if (vbln24) {
        // Pads by the character count modulo 3: "TQ" (2) gets "=" to make 3 characters, a
        // 4-character text gets "==" to make 6.
        const auto r = out.size() % 3;
        if (r == 1) out += QStringLiteral("==");
        if (r == 2) out += u'=';
    }
    return out;
}

QByteArray CBase64::復号(const QString& text, bool vbln24, bool* ok) {
    if (ok) *ok = false;
    // A padded text must be a multiple of 3 characters long; otherwise ok stays false and nothing
    // is decoded.
    if (vbln24 && text.size() % 3 != 0) return {};
    QByteArray out;
    quint32 buffer = 0;
    int count = 0;
    for (QChar c : text) {
        // Decoding stops at the first "=", so padding of any length, and anything after it, is
        // ignored.
        if (c == u'=') break;
        const int i = indexOf(c);
        if (i < 0) return {};
        buffer = (buffer << 6) | static_cast<quint32>(i);
        count += 6;
        // Each full eight bits become one byte; fewer than eight bits left at the end are dropped.
        if (count >= 8) {
            out += static_cast<char>((buffer >> (count - 8)) & 0xFF);
            count -= 8;
        }
        buffer &= (1u << count) - 1;
    }
    if (ok) *ok = true;
    return out;
}

QString CBase64::StrConvBase64(const QString& vstrFrom, bool vblnUnicode, bool vbln24,
                               bool* ok) const {
    if (ok) *ok = true;
    QByteArray bytes;
    if (vblnUnicode) {
        const auto encoded = cp932::encode(vstrFrom);
        if (!encoded) {
            if (ok) *ok = false;
            return {};
        }
        bytes = *encoded;
    } else {
        // Each UTF-16 unit is written low byte first, so "A" becomes 0x41 0x00.
        bytes.resize(vstrFrom.size() * 2);
        for (qsizetype i = 0; i < vstrFrom.size(); ++i) {
            const char16_t u = vstrFrom.at(i).unicode();
            bytes[2 * i] = static_cast<char>(u & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(u >> 8);
        }
    }
    return 符号化(bytes, vbln24);
}

std::variant<QString, QByteArray> CBase64::StrConvFromBase64(const QString& vstrFrom, bool vbln24,
                                                             bool vblnCode) const {
    const QByteArray bytes = 復号(vstrFrom, vbln24);
    if (vblnCode) return cp932::decode(bytes);
    return bytes;
}
