# Sources of the batch tool frame, its converters and their workers, relative to this folder.
set(folder_sources
    BatchCompensationThread.cpp
    BatchPaths.cpp
    BatchRunSummary.cpp
    BatchToolDialog.cpp
    BatchToolDialogs.cpp
    BatchWorker.cpp
    CopyFilenameToIRNameThread.cpp
    DeviceImageMaker.cpp
    IR2RawDataThread.cpp
    IR2SyxThread.cpp
    IRPhaseInvertThread.cpp
    RawSyx2IRThread.cpp
    ScientificFormat.cpp
    Wav2SyxThread.cpp
)
