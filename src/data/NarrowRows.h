#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace clavix {

// A column's rows as a vector of one of several element types, narrowest first: a column starts
// with the first and moves to a wider one when a value needs it, keeping its reserved room.
template <typename... Ts>
class NarrowRows {
public:
    std::size_t size() const {
        return std::visit([](const auto& rows) { return rows.size(); }, rows_);
    }
    // Bytes per row.
    std::size_t width() const {
        return std::visit([](const auto& rows) { return sizeof(ElementOf<decltype(rows)>); },
                          rows_);
    }
    std::size_t memoryUsage() const {
        return std::visit(
            [](const auto& rows) { return rows.capacity() * sizeof(ElementOf<decltype(rows)>); },
            rows_);
    }

    void reserve(std::size_t rows) {
        std::visit([rows](auto& stored) { stored.reserve(rows); }, rows_);
    }
    // Drops the rows from `rows` on.
    void truncate(std::size_t rows) {
        std::visit(
            [rows](auto& stored) {
                if (rows < stored.size()) {
                    stored.resize(rows);
                }
            },
            rows_);
    }
    void clear() { rows_ = {}; }

    // Calls f with View<T> over the rows of their current type T, so that a loop over many rows
    // is compiled once per type and branches on none of them.
    template <template <typename> class View, typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(
            [&f](const auto& rows) {
                using T = ElementOf<decltype(rows)>;
                return f(View<T>(std::span<const T>(rows)));
            },
            rows_);
    }

    // The rows when T is their current type; nullptr otherwise.
    template <typename T>
    std::vector<T>* as() {
        return std::get_if<std::vector<T>>(&rows_);
    }
    template <typename T>
    const std::vector<T>* as() const {
        return std::get_if<std::vector<T>>(&rows_);
    }

    // Moves the rows to type To, each through convert, with the same reserved room.
    template <typename To, typename Convert>
    void widenTo(Convert convert) {
        std::vector<To> wider;
        std::visit(
            [&wider, &convert](const auto& rows) {
                wider.reserve(std::max(rows.capacity(), rows.size()));
                for (const auto value : rows) {
                    wider.push_back(convert(value));
                }
            },
            rows_);
        rows_ = std::move(wider);
    }

    bool operator==(const NarrowRows&) const = default;

private:
    template <typename Rows>
    using ElementOf = typename std::decay_t<Rows>::value_type;

    std::variant<std::vector<Ts>...> rows_;
};

}  // namespace clavix
