/*
 * Declares the POS vocabulary: screen prompts and key captions as inline constexpr string views,
 * accessors for the word lists defined in PosVocabulary.cpp, and pick, which draws one entry from
 * a list with a SplitMix64 generator. Prompts and keys sit in separate namespaces, so the same
 * text, such as "Clock In", can appear in both under the same name without a clash.
 */
#pragma once

#include <span>
#include <string_view>

#include "SplitMix64.h"

// Screen prompts and button captions of a restaurant POS, in Windows-1252 like the real logs.
namespace clavix::tools::pos {

namespace prompt {
// inline constexpr gives every translation unit one shared definition of each view, and each view
// points at a string literal, so none can dangle.
inline constexpr std::string_view enterPin = "Enter PIN";
inline constexpr std::string_view selectFunction = "Select Function";
inline constexpr std::string_view clockIn = "Clock In";
inline constexpr std::string_view clockOut = "Clock Out";
inline constexpr std::string_view orderType = "Order Type";
inline constexpr std::string_view selectTable = "Select Table";
inline constexpr std::string_view enterCovers = "Enter Covers";
inline constexpr std::string_view selectCourse = "Select Course";
inline constexpr std::string_view selectItem = "Select Item";
inline constexpr std::string_view selectModifier = "Select Modifier";
inline constexpr std::string_view enterQuantity = "Enter Quantity";
inline constexpr std::string_view enterOpenPrice = "Enter Open Price";
inline constexpr std::string_view voidReason = "Void Reason";
inline constexpr std::string_view managerOverride = "Manager Override";
inline constexpr std::string_view confirmVoid = "Confirm Void";
inline constexpr std::string_view transferTable = "Transfer Table";
inline constexpr std::string_view selectDiscount = "Select Discount";
inline constexpr std::string_view splitBill = "Split Bill";
inline constexpr std::string_view printBill = "Print Bill";
inline constexpr std::string_view loyaltyCard = "Scan Loyalty Card";
inline constexpr std::string_view tender = "Tender";
inline constexpr std::string_view enterAmount = "Enter Amount";
inline constexpr std::string_view changeDue = "Change Due";
inline constexpr std::string_view enterTip = "Enter Tip";
inline constexpr std::string_view cardAuthorising = "Card Authorising";
inline constexpr std::string_view cashDrawerOpen = "Close Cash Drawer";
inline constexpr std::string_view reprintReceipt = "Reprint Receipt";
inline constexpr std::string_view confirmClose = "Confirm Close";
inline constexpr std::string_view selectTab = "Select Tab";
inline constexpr std::string_view enterTabName = "Enter Tab Name";
inline constexpr std::string_view enterPhoneNumber = "Enter Phone Number";
inline constexpr std::string_view selectCustomer = "Select Customer";
inline constexpr std::string_view enterDeliveryAddress = "Enter Delivery Address";
inline constexpr std::string_view selectDriver = "Select Driver";
inline constexpr std::string_view noSaleReason = "No Sale Reason";
}  // namespace prompt

namespace key {
// Button captions, kept apart from the prompts so that a caption and a prompt may share a name and
// a text.
inline constexpr std::string_view enter = "Enter";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view ok = "OK";
inline constexpr std::string_view signOn = "Sign On";
inline constexpr std::string_view signOff = "Sign Off";
inline constexpr std::string_view clockIn = "Clock In";
inline constexpr std::string_view clockOut = "Clock Out";
inline constexpr std::string_view dineIn = "Dine In";
inline constexpr std::string_view takeaway = "Takeaway";
inline constexpr std::string_view delivery = "Delivery";
inline constexpr std::string_view sendOrder = "Send Order";
inline constexpr std::string_view hold = "Hold";
inline constexpr std::string_view voidItem = "Void Item";
inline constexpr std::string_view transfer = "Transfer";
inline constexpr std::string_view discount = "Discount";
inline constexpr std::string_view splitBill = "Split Bill";
inline constexpr std::string_view printBill = "Print Bill";
inline constexpr std::string_view reprint = "Reprint";
inline constexpr std::string_view closeDrawer = "Close Drawer";
inline constexpr std::string_view closeTable = "Close Table";
inline constexpr std::string_view newTab = "New Tab";
inline constexpr std::string_view closeTab = "Close Tab";
inline constexpr std::string_view noSale = "No Sale";
}  // namespace key

// Each accessor returns a span over storage that lives for the whole program, so callers may keep
// the span and its views for as long as they like.
std::span<const std::string_view> foodItems();
std::span<const std::string_view> drinkItems();
std::span<const std::string_view> modifiers();
std::span<const std::string_view> courses();
std::span<const std::string_view> tenders();
std::span<const std::string_view> cashAmounts();
std::span<const std::string_view> discounts();
std::span<const std::string_view> voidReasons();
std::span<const std::string_view> noSaleReasons();
std::span<const std::string_view> drivers();
std::span<const std::string_view> digitKeys();  // "0" .. "9"
std::span<const std::string_view> tableKeys();  // "Table 1" .. "Table 40"
std::span<const std::string_view> tabKeys();    // "Tab 1" .. "Tab 16"

// staffName in SessionGenerator.cpp pairs these two lists to build employee names.
std::span<const std::string_view> firstNames();
std::span<const std::string_view> lastNames();

// Indexes the list with rng.below of its size, so any list passed in must be non-empty; every list
// here is. The size is narrowed to 32 bits, far above the longest list. rng is shared by non-const
// reference, so adding, removing or reordering pick calls changes every later draw for a given
// seed.
inline std::string_view pick(SplitMix64& rng, std::span<const std::string_view> choices) {
    return choices[rng.below(static_cast<std::uint32_t>(choices.size()))];
}

}  // namespace clavix::tools::pos
