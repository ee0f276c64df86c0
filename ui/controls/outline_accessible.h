#pragma once

class Outline;
class QAccessibleInterface;
class QItemSelection;
class QModelIndex;

// What a screen reader meets in the subject list: a tree named by the list, whose children are
// its visible rows and nothing else: Qt 6.4's and 6.8's own tree count its hidden column header
// as a child. Each subject keeps one row interface for as long as the lines stay: Qt 6.4's own
// tree makes a new one for every event and every query, and its accessibility cache keeps them
// all until the program ends (some 0.9 kB a pick; 6.8 no longer grows).
namespace outline_accessible {

// The list's interface, for the program's accessibility factory.
QAccessibleInterface* create(Outline* outline);

// The list's own events for a change of the highlight, sent with the rows' lasting interfaces
// (in place of the tree view's, which would make new ones).
void selectionChanged(
    Outline& outline, const QItemSelection& selected, const QItemSelection& deselected);
void currentChanged(Outline& outline, const QModelIndex& current);

// A new set of lines: the rows made for the old ones are deleted.
void linesChanged(Outline& outline);

} // namespace outline_accessible
