#pragma once

class QComboBox;

namespace clavix {

// What a screen reader needs from the grid's controls beyond Qt's own accessible objects:
// - popups (a column's filter list, the recent-filters menu) stand beside the main window
//   among the application's windows, where Qt leaves every popup out; a filter list is a
//   window holding its list of check-box items;
// - the header row's filter buttons are push buttons "Filter <caption>", pressed while their
//   column has a condition, with the press action opening the list;
// - the group-by box is a list whose items are the grouped columns;
// - the filter panel is a group ("Filter") of its controls;
// - the log's table lists the header row's columns as shown (see GridTableAccessible).
// Installed once, when the first grid control is made; safe to call again.
void installGridAccessibility();

// On Linux Qt names a combo box by its current text, so that "equals" is all a screen reader
// says of an operator box. A box marked here keeps its accessible name ("Operator 1") and
// gives its current text as its value.
void nameByRole(QComboBox& box);

}  // namespace clavix
