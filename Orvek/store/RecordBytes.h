/*
 * Two cursors move a raw pointer over a byte buffer, one writing and one reading, and each call
 * advances by exactly the bytes it handled. Fields must therefore be read back in the order and
 * widths in which they were written. Neither cursor knows where the buffer ends, so the caller has
 * to provide room for the whole record.
 */
#pragma once
// Little-endian byte cursor used by the record serialisers of the store.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace store_bytes {

class Writer {
public:
    explicit Writer(std::uint8_t* out) : p_(out) {}
    void u16(std::uint16_t v) {
        p_[0] = static_cast<std::uint8_t>(v);
        p_[1] = static_cast<std::uint8_t>(v >> 8);
        p_ += 2;
    }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        // Shifting out single bytes keeps the result independent of the host's byte order and
        // alignment: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) p_[i] = static_cast<std::uint8_t>(u >> (8 * i));
        p_ += 4;
    }
    void text(const char16_t* field, std::size_t capacity) {
        // Copies the full capacity, including what follows a terminator, so the fields behind it
        // keep fixed offsets.
        for (std::size_t i = 0; i < capacity; ++i) u16(static_cast<std::uint16_t>(field[i]));
    }
    void zeros(std::size_t n) {
        std::memset(p_, 0, n);
        p_ += n;
    }
    std::uint8_t* pos() const { return p_; }

private:
    std::uint8_t* p_;
};

class Reader {
public:
    explicit Reader(const std::uint8_t* in) : p_(in) {}
    std::uint16_t u16() {
        std::uint16_t v = static_cast<std::uint16_t>(p_[0] | (p_[1] << 8));
        p_ += 2;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        return static_cast<std::int32_t>(u);
    }
    void text(char16_t* field, std::size_t capacity) {
        for (std::size_t i = 0; i < capacity; ++i) field[i] = static_cast<char16_t>(u16());
    }
    void skip(std::size_t n) { p_ += n; }
    const std::uint8_t* pos() const { return p_; }

private:
    const std::uint8_t* p_;
};

}  // namespace store_bytes
