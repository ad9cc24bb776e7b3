/*
 * Holds the fixed word lists that a simulated restaurant POS draws its button captions and staff
 * names from, and hands each list out as a span of string views. Most lists are constexpr arrays
 * of string literals, so their spans point at static storage and stay valid for the whole run. The
 * table and tab captions are built at run time instead: NumberedKeys makes them on the first call
 * of their accessor and keeps them in a function-local static. Some entries hold non-ASCII bytes
 * written as hex escapes, in line with the Windows-1252 text the header describes.
 */
#include "PosVocabulary.h"

#include <array>
#include <string>
#include <vector>

namespace clavix::tools::pos {

namespace {

// Word lists laid out as tables, which the formatter would put one word to a line.
// clang-format off
constexpr std::array foodItemList = std::to_array<std::string_view>({
    "Margherita",        "Pepperoni",         "Capricciosa",       "Quattro Formaggi",
    "Prosciutto Rocket", "Diavola",           "Marinara",          "Vegetarian Pizza",
    "Hawaiian",          "Meat Lovers",       "Garlic Bread",      "Cheesy Garlic Bread",
    "Bruschetta",        "Arancini",          "Salt Pepper Squid", "Caesar Salad",
    "Greek Salad",       "Rocket Salad",      "Soup of the Day",   "Spaghetti Bolognese",
    "Carbonara",         "Penne Arrabbiata",  "Gnocchi Napoli",    "Lasagne",
    "Risotto Funghi",    "Fettuccine Alfredo", "Chicken Parma",    "Chicken Schnitzel",
    "Fish & Chips",      "Beef Burger",       "Chicken Burger",    "Veggie Burger",
    "Steak Sandwich",    "Eye Fillet 250g",   "Rump 300g",         "Scotch Fillet",
    "Lamb Shank",        "Pork Belly",        "Barramundi",        "Salmon Fillet",
    "Fries",             "Sweet Potato Fries", "Wedges",           "Side Salad",
    "Seasonal Greens",   "Mash",              "Kids Nuggets",      "Kids Pasta",
    "Kids Fish",         "Big Breakfast",     "Eggs Benedict",     "Smashed Avo",
    "Bacon & Egg Roll",  "Pancakes",          "French Toast",      "Granola Bowl",
    "Toasted Sandwich",  "Croissant",         "Almond Croissant",  "Banana Bread",
    "Blueberry Muffin",  "Tiramisu",          "Panna Cotta",       "Cr\xE8me Br\xFBl\xE9\x65",
    "Chocolate Fondant", "Gelato 2 Scoops",   "Affogato",          "Baked Cheesecake",
    "Sticky Date Pudding", "Jalape\xF1o Poppers", "Nachos",        "Wings 6pc",
    "Wings 12pc",        "Antipasto Board",   "Cheese Board",      "Caf\xE9 Gourmand",
});

// std::to_array deduces each array's length from its initializer, so adding or removing a caption
// needs no count edit; pick sizes its draw from the span it is given.
constexpr std::array drinkItemList = std::to_array<std::string_view>({
    "Flat White",        "Long Black",        "Latte",             "Cappuccino",
    "Espresso",          "Macchiato",         "Piccolo",           "Mocha",
    "Chai Latte",        "Hot Chocolate",     "Babyccino",         "Iced Latte",
    "Iced Coffee",       "English Breakfast", "Earl Grey",         "Green Tea",
    "Peppermint Tea",    "Orange Juice",      "Apple Juice",       "Lemonade",
    "Coke",              "Coke No Sugar",     "Sprite",            "Ginger Beer",
    "Soda Water",        "Sparkling 750ml",   "Still Water 750ml", "Milkshake",
    "Berry Smoothie",    "Pot of Lager",      "Pint of Lager",     "Pint of Pale Ale",
    "Pint of Cider",     "Pint of Stout",     "Peroni",            "Corona",
    "House Red Glass",   "House White Glass", "Shiraz Glass",      "Pinot Noir Glass",
    "Sauv Blanc Glass",  "Chardonnay Glass",  "Prosecco Glass",    "Ros\xE9 Glass",
    "House Red Bottle",  "Prosecco Bottle",   "Aperol Spritz",     "Negroni",
    "Espresso Martini",  "Margarita",         "Mojito",            "Gin & Tonic",
    "Scotch",            "Bourbon & Coke",
});

constexpr std::array modifierList = std::to_array<std::string_view>({
    "Extra Shot",   "Decaf",         "Soy Milk",      "Oat Milk",     "Almond Milk",
    "Skim Milk",    "Large",         "Small",         "Takeaway Cup", "Extra Hot",
    "Weak",         "No Sugar",      "1 Sugar",       "2 Sugars",     "Gluten Free",
    "Extra Cheese", "No Onion",      "No Garlic",     "Add Bacon",    "Add Egg",
    "Add Avocado",  "Sauce on Side", "Well Done",     "Medium Rare",  "Medium",
    "Rare",         "Pepper Sauce",  "Mushroom Sauce", "Gravy",       "No Ice",
    "With Lime",    "Double",
});

constexpr std::array courseList = std::to_array<std::string_view>({
    "Entree", "Main", "Dessert", "Share Plates",
});

constexpr std::array tenderList = std::to_array<std::string_view>({
    "Cash", "EFTPOS", "Visa", "Mastercard", "Amex", "Gift Card", "Voucher", "House Account",
});

constexpr std::array cashAmountList = std::to_array<std::string_view>({
    "$5", "$10", "$20", "$50", "$100", "Exact Cash",
});

constexpr std::array discountList = std::to_array<std::string_view>({
    "Staff Discount", "Happy Hour", "10% Off", "Complimentary",
});

constexpr std::array voidReasonList = std::to_array<std::string_view>({
    "Wrong Item", "Changed Mind", "Kitchen Error", "Duplicate", "Spilt", "Too Slow",
});

constexpr std::array noSaleReasonList = std::to_array<std::string_view>({
    "Change Given", "Float Check", "Petty Cash", "Wrong Drawer",
});

constexpr std::array driverList = std::to_array<std::string_view>({
    "Driver Sam", "Driver Priya", "Driver Tom",
});

// The captions are in digit order, so digitKeys()[d] is the caption of digit d.
constexpr std::array digitKeyList = std::to_array<std::string_view>({
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
});

// 48 first names, 8 to a row; staffName in SessionGenerator.cpp takes the name index modulo this
// count.
constexpr std::array firstNameList = std::to_array<std::string_view>({
    "Olivia",  "Jack",    "Charlotte", "Noah",    "Amelia",  "William", "Isla",    "Oliver",
    "Mia",     "Thomas",  "Ava",       "James",   "Grace",   "Lucas",   "Chloe",   "Ethan",
    "Sophie",  "Liam",    "Ruby",      "Henry",   "Zo\xEB",  "Mateo",   "Priya",   "Arjun",
    "Mei",     "Hiroshi", "Sienna",    "Declan",  "Ana",     "Luca",    "Fatima",  "Omar",
    "Ngoc",    "Minh",    "Aroha",     "Tane",    "Chiara",  "Giorgos", "Ren\xE9", "Ingrid",
    "Siobhan", "Kwame",   "Leilani",   "Dmitri",  "Yasmin",  "Connor",  "Hannah",  "Sam",
});

// 42 last names, 7 to a row. A hex escape swallows every hex digit that follows it, so when a
// letter that is also a hex digit comes right after an escaped byte, that letter is written as an
// escape too.
constexpr std::array lastNameList = std::to_array<std::string_view>({
    "Smith",     "Nguyen",  "Williams", "Brown",    "Wilson",    "Taylor",   "Jones",
    "Singh",     "Martin",  "Anderson", "Thompson", "White",     "Walker",   "Kelly",
    "O'Brien",   "Murphy",  "Chen",     "Wang",     "Patel",     "Tran",     "Papadopoulos",
    "Rossi",     "Russo",   "Kowalski", "M\xFCller", "Garc\xED\x61", "Okafor",  "Haddad",
    "Tanaka",    "Kim",     "Ryan",     "McDonald", "Fitzgerald", "Lee",     "Campbell",
    "Ng",        "Moreau",  "Ivanova",  "Larsen",   "Ferreira",  "Santos",   "Byrne",
});
// clang-format on

// Captions built from a prefix and a number, kept alive for the whole run.
struct NumberedKeys {
    // Owns the caption strings; it must not change after construction, because views points into
    // these strings.
    std::vector<std::string> texts;
    std::vector<std::string_view> views;

    // For prefix "Tab " and count 3 this builds "Tab 1", "Tab 2" and "Tab 3"; a count of zero or
    // less leaves both vectors empty.
    NumberedKeys(std::string_view prefix, int count) {
        for (int number = 1; number <= count; ++number) {
            texts.push_back(std::string(prefix) + std::to_string(number));
        }
        // The views are taken only after the last push_back, because a push_back can reallocate
        // texts and move the characters of short strings, which would leave views made earlier
        // dangling.
        views.assign(texts.begin(), texts.end());
    }
};

}  // namespace

// Each of these accessors returns a span over a constexpr array with static storage duration, so
// the span and its views never outlive their data.
std::span<const std::string_view> foodItems() {
    return foodItemList;
}
std::span<const std::string_view> drinkItems() {
    return drinkItemList;
}
std::span<const std::string_view> modifiers() {
    return modifierList;
}
std::span<const std::string_view> courses() {
    return courseList;
}
std::span<const std::string_view> tenders() {
    return tenderList;
}
std::span<const std::string_view> cashAmounts() {
    return cashAmountList;
}
std::span<const std::string_view> discounts() {
    return discountList;
}
std::span<const std::string_view> voidReasons() {
    return voidReasonList;
}
std::span<const std::string_view> noSaleReasons() {
    return noSaleReasonList;
}
std::span<const std::string_view> drivers() {
    return driverList;
}
std::span<const std::string_view> digitKeys() {
    return digitKeyList;
}
std::span<const std::string_view> firstNames() {
    return firstNameList;
}
std::span<const std::string_view> lastNames() {
    return lastNameList;
}

// Built once, on the first call; the language guarantees one initialization even if first calls
// race. The static lives until program exit, so the returned span over keys.views stays valid,
// from "Table 1" to "Table 40".
std::span<const std::string_view> tableKeys() {
    static const NumberedKeys keys("Table ", 40);
    return keys.views;
}

// Same scheme as tableKeys, with its own static holding 16 captions.
std::span<const std::string_view> tabKeys() {
    static const NumberedKeys keys("Tab ", 16);
    return keys.views;
}

}  // namespace clavix::tools::pos
