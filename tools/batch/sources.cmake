# Sources of the batch tool frame, its converters and their workers, relative to this folder.
set(folder_sources
    BatchPaths.cpp
    BatchToolDialog.cpp
    BatchToolDialogs.cpp
    BatchWorker.cpp
    DeviceImageMaker.cpp
    Wav2SyxThread.cpp
)
