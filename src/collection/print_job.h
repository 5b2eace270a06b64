#pragma once
// The printer of the run for a print job, as every print command of the
// program finds it and tells what went wrong.

class QPrinter;

// The printer chosen in this run, else the system's default, once its queue
// is there and takes jobs; nullptr after telling the user why nothing can be
// printed.
QPrinter* readyJobPrinter();
// After a job: tells the user when the queue refused it.
void reportRefusedJob(QPrinter& printer);
