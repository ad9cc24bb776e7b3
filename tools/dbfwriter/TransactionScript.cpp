/*
 * Builds the list of presses that one station replays, one per log row, for one transaction or
 * shift change. Every choice is drawn from the caller's SplitMix64, so a seed always gives the
 * same presses. appendTransaction lays out the shape of each kind and calls appendItems for the
 * line items and appendPayment for the tender. The caller clears the script, appends, then reads
 * it back with finished and take. Draws happen in a fixed order, so adding or moving one rng call
 * shifts every later press in the file.
 */
#include "TransactionScript.h"

#include "PosVocabulary.h"

namespace clavix::tools {

// Both must be reset together: if next_ stayed past the end of the emptied list, finished() would
// never become true again.
void TransactionScript::clear() {
    presses_.clear();
    next_ = 0;
}

// Presses are billed unless the caller says otherwise, and only appendSignOn marks a shift start.
void TransactionScript::add(std::string_view prompt, std::string_view button, bool billed) {
    presses_.push_back({prompt, button, billed, false});
}

void TransactionScript::appendSignOff(bool clockOut) {
    add(pos::prompt::selectFunction, pos::key::signOff, false);
    if (clockOut) {
        add(pos::prompt::clockOut, pos::key::clockOut, false);
    }
}

// Only the first sign-on press has startsShift set, so the rows from there on go to the incoming
// employee, while the sign-off before it is still logged under the outgoing one.
void TransactionScript::appendSignOn(bool clockIn) {
    presses_.push_back({pos::prompt::enterPin, pos::key::signOn, false, true});
    add(pos::prompt::enterPin, pos::key::enter, false);
    if (clockIn) {
        add(pos::prompt::clockIn, pos::key::clockIn, false);
    }
}

void TransactionScript::appendTransaction(TransactionKind kind, SplitMix64& rng) {
    using namespace pos;
    switch (kind) {
        case TransactionKind::tableOrder:
            add(prompt::selectTable, pick(rng, tableKeys()));
            // rng.below(8) + 1 takes digitKeys indexes 1 through 8, so index 0 is never used for
            // covers.
            add(prompt::enterCovers, digitKeys()[rng.below(8) + 1]);
            add(prompt::enterCovers, key::enter);
            // perMille(400) holds when below(1000) is under 400, a 40% chance.
            if (rng.perMille(400)) {
                add(prompt::selectCourse, pick(rng, courses()));
            }
            appendItems(rng.between(2, 9), 350, rng);
            add(prompt::selectItem, key::sendOrder);
            if (rng.perMille(30)) {
                add(prompt::selectFunction, key::transfer);
                add(prompt::transferTable, pick(rng, tableKeys()));
            }
            add(prompt::selectFunction, key::printBill);
            add(prompt::printBill, key::enter);
            appendPayment(rng);
            add(prompt::confirmClose, key::closeTable);
            break;
        case TransactionKind::counterSale:
            // 60% of counter sales are takeaway.
            add(prompt::orderType, rng.perMille(600) ? key::takeaway : key::dineIn);
            appendItems(rng.between(1, 4), 600, rng);
            appendPayment(rng);
            break;
        case TransactionKind::barTab:
            if (rng.perMille(300)) {
                add(prompt::selectTab, key::newTab);
                add(prompt::enterTabName, key::enter);
            } else {
                add(prompt::selectTab, pick(rng, tabKeys()));
            }
            appendItems(rng.between(1, 4), 900, rng);
            // Only 35% of tabs are closed and paid; the rest are held and get no payment presses.
            if (rng.perMille(350)) {
                add(prompt::selectFunction, key::closeTab);
                appendPayment(rng);
            } else {
                add(prompt::selectItem, key::hold);
            }
            break;
        case TransactionKind::delivery:
            add(prompt::orderType, key::delivery);
            add(prompt::enterPhoneNumber, key::enter);
            if (rng.perMille(500)) {
                add(prompt::selectCustomer, key::enter);
            } else {
                add(prompt::enterDeliveryAddress, key::enter);
            }
            appendItems(rng.between(2, 6), 150, rng);
            add(prompt::selectDriver, pick(rng, drivers()));
            appendPayment(rng);
            break;
        case TransactionKind::noSale:
            // A no sale is the only kind whose presses are all unbilled, so its rows carry no
            // order number.
            add(prompt::selectFunction, key::noSale, false);
            add(prompt::noSaleReason, pick(rng, noSaleReasons()), false);
            add(prompt::cashDrawerOpen, key::closeDrawer, false);
            break;
    }
}

void TransactionScript::appendItems(int count, std::uint32_t drinkPerMille, SplitMix64& rng) {
    using namespace pos;
    for (int i = 0; i < count; ++i) {
        add(prompt::selectItem,
            pick(rng, rng.perMille(drinkPerMille) ? drinkItems() : foodItems()));
        if (rng.perMille(220)) {
            add(prompt::selectModifier, pick(rng, modifiers()));
        }
        if (rng.perMille(80)) {
            // Quantities use digitKeys indexes 2 through 6.
            add(prompt::enterQuantity, digitKeys()[rng.below(5) + 2]);
            add(prompt::enterQuantity, key::enter);
        }
        if (rng.perMille(15)) {
            add(prompt::enterOpenPrice, digitKeys()[rng.below(10)]);
            add(prompt::enterOpenPrice, key::enter);
        }
        if (rng.perMille(40)) {
            add(prompt::selectItem, key::voidItem);
            add(prompt::voidReason, pick(rng, voidReasons()));
            // A void goes to a manager override 70% of the time, and 10% of those overrides are
            // cancelled; the other 30% are simply confirmed.
            if (rng.perMille(700)) {
                add(prompt::managerOverride, rng.perMille(900) ? key::enter : key::cancel);
            } else {
                add(prompt::confirmVoid, key::ok);
            }
        }
    }
}

void TransactionScript::appendPayment(SplitMix64& rng) {
    using namespace pos;
    if (rng.perMille(40)) {
        add(prompt::selectFunction, key::discount);
        add(prompt::selectDiscount, pick(rng, discounts()));
    }
    if (rng.perMille(50)) {
        add(prompt::selectFunction, key::splitBill);
        add(prompt::splitBill, digitKeys()[rng.below(3) + 2]);
        add(prompt::splitBill, key::enter);
    }
    if (rng.perMille(60)) {
        add(prompt::loyaltyCard, key::enter);
    }
    // Cash is the first tender and is also the most used one.
    const std::string_view cash = tenders().front();
    // Cash can also come out of the uniform pick, so its share is 25% plus 75% divided by the
    // tender count: with four tenders, 0.25 + 0.1875 = 43.75%.
    const std::string_view tender = rng.perMille(250) ? cash : pick(rng, tenders());
    add(prompt::tender, tender);
    // Cash takes an amount, change and drawer close; any other tender may take a tip and then
    // waits for authorisation.
    if (tender == cash) {
        add(prompt::enterAmount, pick(rng, cashAmounts()));
        add(prompt::changeDue, key::enter);
        add(prompt::cashDrawerOpen, key::closeDrawer);
    } else {
        if (rng.perMille(300)) {
            add(prompt::enterTip, key::enter);
        }
        add(prompt::cardAuthorising, key::ok);
    }
    if (rng.perMille(30)) {
        add(prompt::selectFunction, key::reprint);
        add(prompt::reprintReceipt, key::enter);
    }
}

}  // namespace clavix::tools
