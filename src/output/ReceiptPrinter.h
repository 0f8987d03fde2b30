#pragma once
// The receipt printer named in 系统设置.小票打印机名称 (matched exactly among
// the print server's queues): the retail receipt, the delivery note and the
// cash drawer. A raw queue gets ESC/POS bytes; a queue with a driver gets the
// same lines on a receipt-wide page. Everything reads the settings row at the
// moment of printing and prints from a snapshot, after the document is
// stored: a failure is reported through the prompt and never touches what
// was stored.
#include "output/Receipt.h"

namespace merxa {

class Database;
class Prompt;

// Prints the receipt of a posted retail sale or return with the shop's name
// and phone from the settings. paperMm 58 or 80; 0 takes the shop's setting
// (80 when it has none). True when the job went to the printer.
bool printReceipt(Database& db, Prompt& prompt, Receipt receipt, int paperMm = 0);
// The same for the snapshot the till's posting returns (RetailSale::post).
bool printReceipt(Database& db, Prompt& prompt, const ReceiptSnapshot& posted, int paperMm = 0);

// The same for the delivery note of a delivery sale.
bool printDeliveryNote(Database& db, Prompt& prompt, DeliveryNote note, int paperMm = 0);

// The slip of a closed shift and the receipt of a stored-value top-up.
bool printShiftSlip(Database& db, Prompt& prompt, ShiftSlip slip, int paperMm = 0);
bool printTopUpSlip(Database& db, Prompt& prompt, TopUpSlip slip, int paperMm = 0);

// Sends the drawer's opening pulse to the receipt printer as a raw job.
bool openCashDrawer(Database& db, Prompt& prompt);

} // namespace merxa
