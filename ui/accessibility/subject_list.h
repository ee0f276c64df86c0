// SPDX-License-Identifier: MIT
#pragma once

class Outline;
class QAccessibleInterface;
class QItemSelection;
class QModelIndex;

// What a screen reader meets in the subject list: a tree whose children are its visible rows
// and nothing else (Qt's own tree counts its hidden header as a child), each subject with one
// row interface that lasts as long as the lines. Qt 6.4's tree makes a new interface for every
// event and query and keeps them all, so the list sends its events through these.

// The list's interface, for the program's accessibility factory.
QAccessibleInterface* subject_list_accessible(Outline* outline);

// The list's events for a change of the highlight.
void notify_subject_selection(
    Outline& outline, const QItemSelection& selected, const QItemSelection& deselected);
void notify_subject_focus(Outline& outline, const QModelIndex& current);
// The list took the focus: the highlighted row is told as the focus, after the list.
void notify_subject_list_focused(Outline& outline);
// Groups opened or closed: each row a screen reader may have met tells its new state.
void notify_subject_expansion(Outline& outline);

// A new set of lines: the rows made for the old ones are deleted.
void forget_subject_rows(Outline& outline);
