#pragma once
// The overview from the command line, without a window and without touching
// the group file or the settings:
//   dravo --totals GROUP.k09              the month's totals on stdout
//   dravo --export-csv OUT.csv GROUP.k09  the month's reports as a CSV file
//   dravo --print-cards OUT.pdf GROUP.k09 every publisher's record card as PDF

// True when the command line asks for one of them; main runs it instead of the program.
bool isOverviewCommand(int argc, char** argv);
// Runs it and returns the exit status: 0 when done, 1 when the input or
// output failed, 2 for a wrong command line. Messages go to stderr.
int runOverviewCommand(int argc, char** argv);
