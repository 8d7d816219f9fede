#pragma once

#include <cstddef>
#include <cstdint>

// The bodies of the fuzz targets. Each checks what must hold for any input
// and aborts when it does not; the regression test runs them too.
namespace fuzz {
void 行走査(const uint8_t* data, size_t size);
void リスト(const uint8_t* data, size_t size);
void 記録(const uint8_t* data, size_t size);
void INI(const uint8_t* data, size_t size);
void Base64(const uint8_t* data, size_t size);
void CP932(const uint8_t* data, size_t size);

struct 対象 {
    const char* 名前;
    void (*本体)(const uint8_t*, size_t);
};
inline constexpr 対象 全対象[] = {
    {"fields", 行走査}, {"list", リスト},   {"record", 記録},
    {"ini", INI},       {"base64", Base64}, {"cp932", CP932},
};
}  // namespace fuzz
