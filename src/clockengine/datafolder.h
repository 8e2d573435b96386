// The data folder that Quaydesk and Quaylook share: settings, auction list, cameras, purchases.
#pragma once

#include <QString>

// "$XDG_DATA_HOME/OrvoFarbidBrel/" ($XDG_DATA_HOME defaults to ~/.local/share), always ending in
// '/': callers append file names directly. The folder is not created here.
QString DataFolderPath();

// The program's files in the data folder, so every user of them spells the names alike.
namespace DataFile {
inline constexpr char Settings[] = "farbid.ini";
inline constexpr char AuctionList[] = "auctions.dat";
inline constexpr char Cameras[] = "cameras.ini";
inline constexpr char TransactionsFolder[] = "TRANSACTIONS/";
inline constexpr char Purchases[] = "transactions.dat";
} // namespace DataFile
