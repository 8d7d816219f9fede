#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// Conversion between text and Windows code page 932 bytes. Every file of the
// program and the stored password go through here; nothing else converts.
namespace cp932 {

// A character that code page 932 cannot hold, and where it stands.
struct 未対応文字 {
    qsizetype 位置 = 0;  // index in UTF-16 units
    char32_t 符号 = 0;
    QString 文字;
    QString 説明() const;  // "𠮷 (U+20BB7)"
};

// Bytes that are not code page 932 become U+FFFD, one per bad sequence;
// decoding never fails.
QString decode(QByteArrayView bytes);

// True when every byte sequence decodes; the offset of the first bad one is
// stored in badOffset.
bool isValid(QByteArrayView bytes, qsizetype* badOffset = nullptr);

// Encodes the text; nothing when a character cannot be held (nothing is ever
// replaced behind the caller's back).
std::optional<QByteArray> encode(QStringView text);

// The first character that code page 932 cannot hold, if any.
std::optional<未対応文字> 未対応文字検査(QStringView text);

// A byte that starts a double-byte character.
constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Display width in half-width cells, which is the length in code page 932
// bytes; a character that cannot be held counts as full width.
int 表示幅(QStringView text);

}  // namespace cp932
