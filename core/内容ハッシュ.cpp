/*
 * Feeds bytes through four 64-bit lanes, 32 bytes per stripe, and keeps a partial stripe in tail_
 * between calls, so the state is the same however the input is split. 値 folds the lanes, total_
 * and the leftover tail into the result without changing the state, so it can be called at any
 * point and more bytes added after.
 */
#include "内容ハッシュ.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t P3 = 0x165667B19E3779F9ULL;
constexpr uint64_t P4 = 0x85EBCA77C2B2AE63ULL;
constexpr uint64_t P5 = 0x27D4EB2F165667C5ULL;

uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

uint64_t read64(const unsigned char* p) { return qFromLittleEndian<quint64>(p); }
uint64_t read32(const unsigned char* p) { return qFromLittleEndian<quint32>(p); }

uint64_t round(uint64_t acc, uint64_t input) { return rotl(acc + input * P2, 31) * P1; }

uint64_t merge(uint64_t h, uint64_t acc) { return (h ^ round(0, acc)) * P1 + P4; }

void stripe(uint64_t (&acc)[4], const unsigned char* p) {
    for (int i = 0; i < 4; ++i) acc[i] = round(acc[i], read64(p + 8 * i));
}

}  // namespace

void 内容ハッシュ::追加(QByteArrayView bytes) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = static_cast<size_t>(bytes.size());
    if (n == 0) return;  // an empty view may have no data at all
    total_ += n;
    if (tailSize_ > 0) {
        // Top up a partial stripe first. With tailSize_ 20 and n 50, 12 bytes complete tail_,
        // which is striped, then one stripe is taken straight from p and the last 6 bytes stay in
        // tail_.
        const size_t take = std::min(n, size_t(32 - tailSize_));
        std::memcpy(tail_ + tailSize_, p, take);
        tailSize_ += static_cast<int>(take);
        p += take;
        n -= take;
        // Still under 32 bytes: every input byte went into tail_ and n is 0.
        if (tailSize_ < 32) return;
        stripe(acc_, tail_);
        tailSize_ = 0;
    }
    for (; n >= 32; p += 32, n -= 32) stripe(acc_, p);
    std::memcpy(tail_, p, n);
    tailSize_ = static_cast<int>(n);
}

uint64_t 内容ハッシュ::値() const {
    uint64_t h;
    // total_ decides rather than tailSize_, because the tail is always under 32 even after many
    // stripes.
    if (total_ >= 32) {
        h = rotl(acc_[0], 1) + rotl(acc_[1], 7) + rotl(acc_[2], 12) + rotl(acc_[3], 18);
        for (uint64_t a : acc_) h = merge(h, a);
    } else {
        h = P5;
    }
    h += total_;
    const unsigned char* p = tail_;
    int n = tailSize_;
    // The tail is taken 8, then 4, then 1 byte at a time: 13 left bytes give one 8-byte step, one
    // 4-byte step and one single byte.
    for (; n >= 8; p += 8, n -= 8) h = rotl(h ^ round(0, read64(p)), 27) * P1 + P4;
    if (n >= 4) {
        h = rotl(h ^ read32(p) * P1, 23) * P2 + P3;
        p += 4;
        n -= 4;
    }
    for (; n > 0; ++p, --n) h = rotl(h ^ *p * P5, 11) * P1;
    // Final mixing, so that a change in any input bit spreads over the whole value.
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    h ^= h >> 32;
    return h;
}
