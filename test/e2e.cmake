# End-to-end tests: the built program run with sales files typed at its
# prompt.
napi_jelentes_teszt(napi_jelentes_jelentes Jelentes_test.cpp)
