#pragma once

#include <QByteArrayView>
#include <cstdint>

// A 64-bit hash of a byte stream (xxHash64, seed 0) that takes the bytes in
// pieces of any size and gives what one pass over all of them gives, so a
// file read piece by piece and a file held whole get the same stamp.
class 内容ハッシュ {
  public:
    void 追加(QByteArrayView bytes);
    uint64_t 値() const;
    static uint64_t 一括(QByteArrayView bytes) {
        内容ハッシュ h;
        h.追加(bytes);
        return h.値();
    }

  private:
    static constexpr uint64_t P1 = 0x9E3779B185EBCA87ULL, P2 = 0xC2B2AE3D27D4EB4FULL;
    uint64_t acc_[4] = {P1 + P2, P2, 0, 0 - P1};
    unsigned char tail_[32] = {};
    int tailSize_ = 0;
    uint64_t total_ = 0;
};
