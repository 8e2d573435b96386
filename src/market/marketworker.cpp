#include "marketworker.h"

TMarketWorker::TMarketWorker(QString aPath) : mPath(std::move(aPath)) {}
TMarketWorker::~TMarketWorker() = default;
void TMarketWorker::Open(const QDate&) {}
void TMarketWorker::Queue(const TSaleRecord&) {}
void TMarketWorker::CleanUp(const QDate&) {}
void TMarketWorker::WritePending() {}
void TMarketWorker::Fail(const EMarketError&) {}
