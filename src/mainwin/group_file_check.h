#pragma once
// Whether a path can be opened as the secretary's list, asked before anything
// is loaded, so that a typing error or a file out of reach is said instead of
// showing an empty list and remembering the path for the next run.

#include <QString>

// Why path cannot be opened as a group file, in the user's words; empty when
// it can. Looks without waiting: a pipe in the file's place does not hold it up.
QString groupFileProblem(const QString& path);
