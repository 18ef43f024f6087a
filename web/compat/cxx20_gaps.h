// What Emscripten 3.1.6's C++ library (Debian 12) lacks of C++20 and the
// game uses; the web build includes this first in every C++ file.
//  - std::from_chars for whole numbers only: a float or double argument
//    would take the deleted bool overload. These read as from_chars does: no
//    leading space or plus sign, no hexadecimal, the C locale's point (the
//    game sets LC_NUMERIC to "C").
//  - no std::to_chars for double: this one writes the shortest decimal that
//    reads back as the same value, as to_chars does (though not always in
//    the same form: 1e+20 where to_chars writes 1e+20 too, 100 as 100).
//  - no std::atomic<std::shared_ptr>: this one keeps to the library's
//    atomic functions for shared_ptr.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace std {
namespace frock_web {
template <class T>
from_chars_result floatFromChars(const char* first, const char* last, T& value) {
    char buffer[128];
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(last - first), sizeof buffer - 1);
    std::memcpy(buffer, first, n);
    buffer[n] = '\0';
    const char* digits = buffer + (buffer[0] == '-' ? 1 : 0);
    if (n == 0 || *digits == '+' || *digits == ' ' || *digits == '\t' || *digits == '\n' ||
        (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))) {
        if (n > 0 && digits[0] == '0') {
            value = 0;
            return {first + (digits - buffer) + 1, errc{}};
        }
        return {first, errc::invalid_argument};
    }
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(buffer, &end);
    if (end == buffer) return {first, errc::invalid_argument};
    const char* past = first + (end - buffer);
    if (errno == ERANGE || (sizeof(T) < sizeof(double) && std::isfinite(v) &&
                            !std::isfinite(static_cast<T>(v))))
        return {past, errc::result_out_of_range};
    value = static_cast<T>(v);
    return {past, errc{}};
}
}  // namespace frock_web

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return frock_web::floatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return frock_web::floatFromChars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    char buffer[40];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<std::size_t>(n));
    return {first + n, errc{}};
}

template <class T>
struct atomic<shared_ptr<T>> {
    using value_type = shared_ptr<T>;
    atomic() noexcept = default;
    atomic(shared_ptr<T> desired) noexcept : p_(std::move(desired)) {}
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;

    bool is_lock_free() const noexcept { return false; }
    shared_ptr<T> load(memory_order order = memory_order_seq_cst) const noexcept {
        return std::atomic_load_explicit(&p_, order);
    }
    operator shared_ptr<T>() const noexcept { return load(); }
    void store(shared_ptr<T> desired, memory_order order = memory_order_seq_cst) noexcept {
        std::atomic_store_explicit(&p_, std::move(desired), order);
    }
    void operator=(shared_ptr<T> desired) noexcept { store(std::move(desired)); }
    shared_ptr<T> exchange(shared_ptr<T> desired,
                           memory_order order = memory_order_seq_cst) noexcept {
        return std::atomic_exchange_explicit(&p_, std::move(desired), order);
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order = memory_order_seq_cst) noexcept {
        return std::atomic_compare_exchange_weak(&p_, &expected, std::move(desired));
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                                 memory_order = memory_order_seq_cst) noexcept {
        return std::atomic_compare_exchange_strong(&p_, &expected, std::move(desired));
    }

  private:
    shared_ptr<T> p_;
};
}  // namespace std
#endif
