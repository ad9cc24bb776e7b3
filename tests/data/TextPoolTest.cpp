/*
 * Checks TextPool, which gives each distinct text a code in first-seen order from 0, returns the
 * same code when a text repeats, and maps codes back with at. The pool must hold through 100,000
 * entries and accept text that comes from its own storage. Clearing it makes codes restart at 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "TextPool.h"

namespace clavix {
namespace {

TEST(TextPool, givesOneCodePerDistinctTextAcrossGrowth) {
    TextPool pool;
    EXPECT_EQ(pool.intern(""), 0u);
    for (int i = 0; i < 100'000; ++i) {
        ASSERT_EQ(pool.intern(std::to_string(i)), static_cast<std::uint32_t>(i + 1));
    }
    EXPECT_EQ(pool.size(), 100'001u);
    // Every 997th text is checked after all the growth, so codes and texts must survive it.
    for (int i = 0; i < 100'000; i += 997) {
        EXPECT_EQ(pool.intern(std::to_string(i)), static_cast<std::uint32_t>(i + 1));
        EXPECT_EQ(pool.at(static_cast<std::uint32_t>(i + 1)), std::to_string(i));
    }
    EXPECT_EQ(pool.intern(""), 0u);
    EXPECT_EQ(pool.at(0), "");
}

TEST(TextPool, internsAPartOfItsOwnText) {
    TextPool pool;
    const std::uint32_t whole = pool.intern("Flat White");
    // The text being interned comes from the pool's own stored text. After clear, "Flat" gets code
    // 0 again.
    const std::uint32_t part = pool.intern(pool.at(whole).substr(0, 4));
    EXPECT_EQ(pool.at(part), "Flat");
    EXPECT_EQ(pool.at(whole), "Flat White");
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(pool.intern("Flat"), 0u);
}

}  // namespace
}  // namespace clavix
