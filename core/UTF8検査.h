#pragma once

#include <QByteArrayView>

// The test of UTF8ファイルか over a file read in pieces: valid UTF-8 with at
// least one multi-byte character, or a byte order mark. Code page 932 text
// breaks the UTF-8 rules at its first double-byte character, so the test is
// over early on the files the program expects.
class UTF8検査 {
  public:
    void 追加(QByteArrayView piece) {
        const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
        const auto* const end = p + piece.size();
        for (qsizetype i = 0; seen_ < 3 && i < piece.size(); ++i, ++seen_)
            if (piece[i] != "\xEF\xBB\xBF"[seen_]) bomOff_ = true;
        if (broken_) return;
        for (; p < end; ++p) {
            const unsigned char b = *p;
            if (need_ > 0) {
                if ((b & 0xC0) != 0x80 || b < low_ || b > high_) return stop();
                low_ = 0x80;
                high_ = 0xBF;
                --need_;
                continue;
            }
            if (b < 0x80) continue;
            // The first trail byte's range rules out overlong forms and surrogates.
            if (b >= 0xC2 && b <= 0xDF)
                need_ = 1;
            else if (b >= 0xE0 && b <= 0xEF)
                need_ = 2;
            else if (b >= 0xF0 && b <= 0xF4)
                need_ = 3;
            else
                return stop();
            low_ = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
            high_ = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
            wide_ = true;
        }
    }
    bool 結果() const { return (seen_ == 3 && !bomOff_) || (!broken_ && need_ == 0 && wide_); }

  private:
    void stop() { broken_ = true; }
    int seen_ = 0;  // bytes compared with the byte order mark
    bool bomOff_ = false;
    bool broken_ = false, wide_ = false;
    int need_ = 0;  // trail bytes still to come
    unsigned char low_ = 0x80, high_ = 0xBF;
};
