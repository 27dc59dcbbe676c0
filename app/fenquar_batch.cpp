// fenquar-batch: the correction factor of the window for every row of a CSV file.

#include "batch_command.h"
#include "xls_reading.h"

int main(int argc, char** argv) {
    return cli::runBatch(argc, argv, xlsx::installedXlsReader());
}
